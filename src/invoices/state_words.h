#pragma once

// The document state word of an invoice (HESAP) as the invoice rules read it: its key, the word a
// typed text becomes, and what a saved document posts under it. The words are the company's
// (fatstate.ini, core::hesap_kelimeleri()); the rules compare them exactly or after upper-casing
// only the letters a to z, so a word typed with "İ" or "ı" in another case is not recognised.

#include <QString>

#include "core/settings/state_words.h"
#include "documents/state_words.h"

namespace invoices {

// Keys of the state words, and the comparisons every document kind makes.
using documents::StateKey;
using enum documents::StateKey;
using documents::isStateWord;
using documents::stateKeyExact;

// Upper case of the letters a to z only.
inline QString asciiUpper(const QString& text)
{
    return core::upperAsciiOnly(text);
}
// What a typed state word becomes on the header buffer: compared upper-cased with the words of
// keys 2, 5, 6, 7, 4, 3 in this order, the first match stores the word as the file has it; no
// match (the words of keys 1 and 66 included) stores the word of key 1. The return switches
// LOGICAL3 ("post to the account") and LOGICAL4 ("post to stock") follow the chosen word.
struct StateChoice {
    QString word;
    bool postsToAccount = true; // LOGICAL3
    bool postsToStock = true;   // LOGICAL4
    QString key;                // HESAP_PRM of the stored word
};
StateChoice chooseStateWord(const QString& typed, const core::StateWords& words);

// Which movements a saved invoice has after its save, by its state word and return switches.
// Each is either written (true) or removed when an earlier save wrote it (false); `recount` asks
// for the recompute of every line's variant after the header post.
struct Postings {
    bool movement = false; // the account movement of the invoice
    bool counter = false;  // its counter-movement (a paid invoice)
    bool stock = false;    // one stock movement per line
    bool recount = false;
};
Postings postingsFor(const QString& word, bool postsToAccount, bool postsToStock, const core::StateWords& words);

} // namespace invoices
