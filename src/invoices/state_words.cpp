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
    choice.key = stateKeyExact(choice.word, words);
    return choice;
}

Postings postingsFor(const QString& word, bool postsToAccount, bool postsToStock, const core::StateWords& words)
{
    if (isStateWord(word, Teklif, words) || isStateWord(word, Siparis, words))
        return {false, false, false, true};
    if (isStateWord(word, Iptal, words))
        return {false, false, false, false};
    if (isStateWord(word, Taksit, words))
        return {false, false, true, false};
    if (isStateWord(word, Iade, words))
        return {postsToAccount, false, postsToStock, !postsToAccount};
    if (isStateWord(word, Kapali, words))
        return {true, true, true, false};
    return {true, false, true, false};
}

} // namespace invoices
