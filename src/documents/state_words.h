#pragma once

// The document state word (HESAP) every document kind keeps: its keys, and the comparisons the
// kinds' rules make. The words are the company's (fatstate.ini, core::hesap_kelimeleri()); the
// rules compare them exactly or after upper-casing only the letters a to z, so a word typed with
// "İ" or "ı" in another case is not recognised. What a word means for a kind's postings is the
// kind's own rule.

#include <QString>

#include "core/settings/state_words.h"

namespace documents {

// Keys of the state words.
enum StateKey : int {
    Acik = 1,
    Kapali = 2,
    Teklif = 3,
    Siparis = 4,
    Taksit = 5,
    Iptal = 6,
    Iade = 7,
    Tamamlandi = 66,
};

// The word of `key` compared with `text` after upper-casing both (letters a to z only); an empty
// word matches nothing.
bool isStateWord(const QString& text, int key, const core::StateWords& words);

// HESAP_PRM of a header or line: the key of `word` by exact comparison with the words of keys
// 1, 2, 3, 4, 5, 6, 66, 7 in this order; "0" when none is equal (an empty word matches nothing).
QString stateKeyExact(const QString& word, const core::StateWords& words);

} // namespace documents
