#pragma once

// The document state words of invoices and productions, kept in "fatstate.ini" in the data root:
// section HESAP_PRM, keys 1 to 7 and 66 (key 99 is a legend for people and is never read).

#include <QMap>
#include <QString>
#include <QStringList>

namespace core {

inline constexpr const char* kStateWordsFile = "fatstate.ini";
inline constexpr const char* kStateWordsSection = "HESAP_PRM";

struct StateWords {
    QMap<int, QString> byKey; // 1..7 and 66; a missing key reads as an empty word

    QString word(int key) const { return byKey.value(key); }
    // The words of keys 1 to 7 in key order, as the state combo boxes list them.
    QStringList comboWords() const;
};

// The words the file is written with.
StateWords defaultStateWords();

// Writes the file with the default words when it does not exist; an existing file is never touched.
// False when it had to be written and could not be.
bool writeDefaultStateWordsFile(const QString& dataRoot);

// Reads the eight words (the file may be UTF-8 or Windows-1254).
StateWords readStateWords(const QString& dataRoot);

// Upper case of the letters a to z only, as state words and document kinds are compared ("ı", "i"
// against "İ", "ç" and the like stay as they are).
QString upperAsciiOnly(const QString& text);

// The key text of a state word: compared with the words of keys 1..7 and 66 in that order after
// upper-casing both, where only the letters a to z change case; "0" when none matches.
QString hesap_prm_kodu_dondur(const StateWords& words, const QString& word);

} // namespace core
