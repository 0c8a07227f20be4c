/*
 * Writes, reads and looks up the document state words. One key list drives all three, so a key
 * added there must also get a default word. Words are compared after a plain a to z upper-casing,
 * which does not depend on the language of the system.
 */
#include "core/settings/state_words.h"

#include <QDir>
#include <QFile>

#include "platform/ini_file.h"

namespace core {

namespace {

// The order matters for the lookup: when two keys carry the same word, the earlier key is
// returned.
constexpr int kKeys[] = {1, 2, 3, 4, 5, 6, 7, 66};

QString filePath(const QString& dataRoot)
{
    return QDir(dataRoot).filePath(QString::fromLatin1(kStateWordsFile));
}

} // namespace

QString upperAsciiOnly(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return out;
}

QStringList StateWords::comboWords() const
{
    QStringList words;
    for (int key = 1; key <= 7; ++key)
        words << word(key);
    return words;
}

StateWords defaultStateWords()
{
    StateWords w;
    w.byKey = {{1, QStringLiteral("Açık")},    {2, QStringLiteral("Kapalı")},     {3, QStringLiteral("Teklif")},
               {4, QStringLiteral("Sipariş")}, {5, QStringLiteral("Taksit")},     {6, QStringLiteral("İptal")},
               {7, QStringLiteral("İade")},    {66, QStringLiteral("Tamamlandı")}};
    return w;
}

bool writeDefaultStateWordsFile(const QString& dataRoot)
{
    const QString path = filePath(dataRoot);
    if (QFile::exists(path))
        return true;
    const StateWords defaults = defaultStateWords();
    const QString section = QString::fromLatin1(kStateWordsSection);
    platform::IniFile ini;
    for (const int key : kKeys)
        ini.setValue(section, QString::number(key), defaults.word(key));
    ini.setValue(section, QStringLiteral("99"),
                 QStringLiteral("1Açık_2Kapalı_3Teklif_4Sipariş_5Taksit_6İptal_7İade_66Tamamlandı"));
    return ini.save(path);
}

StateWords readStateWords(const QString& dataRoot)
{
    platform::IniFile ini;
    ini.load(filePath(dataRoot));
    const QString section = QString::fromLatin1(kStateWordsSection);
    StateWords words;
    for (const int key : kKeys)
        words.byKey.insert(key, ini.value(section, QString::number(key)));
    return words;
}

// "açık" and "Açık" both become "AçıK" and give "1", while "AÇIK" keeps its "Ç" and "I" and gives
// "0". An empty word returns the first key whose own word is empty, so "0" is not certain for it.
QString hesap_prm_kodu_dondur(const StateWords& words, const QString& word)
{
    const QString wanted = upperAsciiOnly(word);
    for (const int key : kKeys) {
        if (upperAsciiOnly(words.word(key)) == wanted)
            return QString::number(key);
    }
    return QStringLiteral("0");
}

} // namespace core
