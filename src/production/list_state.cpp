/*
 * Turns typed text into a configured state word, and lists the words on offer, both from the same
 * set of state words.
 */
#include "production/list_state.h"

#include "core/settings/state_words.h"
#include "core/settings/state_words_global.h"

namespace production {

QString listStateWord(const QString& typed)
{
    if (typed.isEmpty())
        return {};
    const core::StateWords& words = core::hesap_kelimeleri();
    const QString wanted = core::upperAsciiOnly(typed);
    for (int key : kListStateKeys) {
        const QString word = words.word(key);
        // An unset word is passed over. The stored spelling is returned, not the typed one.
        if (!word.isEmpty() && core::upperAsciiOnly(word) == wanted)
            return word;
    }
    return {};
}

QStringList listStateItems()
{
    const core::StateWords& words = core::hesap_kelimeleri();
    return words.comboWords() << words.word(66);
}

} // namespace production
