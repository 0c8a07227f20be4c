#pragma once

// The document state words of this run (hesap_kelimeleri), read from fatstate.ini at start and at
// every company choice.

#include "core/settings/state_words.h"

namespace core {

const StateWords& hesap_kelimeleri();
void setHesapKelimeleri(const StateWords& words);

} // namespace core
