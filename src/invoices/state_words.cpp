/*
 * Turns a typed state word into the stored word with its account and stock switches, and works out
 * from a stored word which movements a saved invoice has. chooseStateWord fills the header's
 * values; postingsFor later takes the word and the two switches and answers from postingsOf. The
 * last answer is kept per thread, so the repeated question of a document's lines costs one
 * comparison.
 */
#include "invoices/state_words.h"

namespace invoices {

StateChoice chooseStateWord(const QString& typed, const core::StateWords& words)
{
    struct Switches {
        int key;
        bool account;
        bool stock;
    };
    static constexpr Switches kOrder[] = {
        {Kapali, true, true}, {Taksit, false, true},   {Iptal, false, false},
        {Iade, true, true},   {Siparis, false, false}, {Teklif, false, false},
    };
    StateChoice choice;
    choice.word = words.word(Acik);
    for (const Switches& s : kOrder) {
        if (isStateWord(typed, s.key, words)) {
            choice.word = words.word(s.key);
            choice.postsToAccount = s.account;
            choice.postsToStock = s.stock;
            break;
        }
    }
    // Looked up from the word now stored, so a text that matched nothing gets the open word's key
    // as well.
    choice.key = stateKeyExact(choice.word, words);
    return choice;
}

namespace {

Postings postingsOf(const QString& word, bool postsToAccount, bool postsToStock, const core::StateWords& words)
{
    if (isStateWord(word, Teklif, words) || isStateWord(word, Siparis, words))
        return {false, false, false, true};
    if (isStateWord(word, Iptal, words))
        return {false, false, false, false};
    if (isStateWord(word, Taksit, words))
        return {false, false, true, false};
    // Here the switches count: account off and stock on give {false, false, true, true}, as
    // recount is the reverse of the account switch.
    if (isStateWord(word, Iade, words))
        return {postsToAccount, false, postsToStock, !postsToAccount};
    if (isStateWord(word, Kapali, words))
        return {true, true, true, false};
    return {true, false, true, false};
}

} // namespace

Postings postingsFor(const QString& word, bool postsToAccount, bool postsToStock, const core::StateWords& words)
{
    // Every line of a document asks with the document's word and switches: the last answer is
    // kept with what it was found from (the words compare by their shared data while unchanged).
    struct Last {
        // Without it a first call with an empty word, both switches off and no words would match
        // the default fields.
        bool valid = false;
        QString word;
        bool postsToAccount = false;
        bool postsToStock = false;
        QMap<int, QString> words;
        Postings postings;
    };
    thread_local Last last;
    if (last.valid && last.postsToAccount == postsToAccount && last.postsToStock == postsToStock && last.word == word
        && last.words == words.byKey)
        return last.postings;
    last = {true, word, postsToAccount, postsToStock, words.byKey, postingsOf(word, postsToAccount, postsToStock, words)};
    return last.postings;
}

} // namespace invoices
