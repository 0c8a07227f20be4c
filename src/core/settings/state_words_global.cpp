/*
 * Holds the shared state words in one static value; references handed out earlier see later
 * changes.
 */
#include "core/settings/state_words_global.h"

namespace core {

namespace {

StateWords& current()
{
    static StateWords words;
    return words;
}

} // namespace

const StateWords& hesap_kelimeleri()
{
    return current();
}

void setHesapKelimeleri(const StateWords& words)
{
    current() = words;
}

} // namespace core
