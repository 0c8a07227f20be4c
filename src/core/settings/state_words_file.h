#pragma once

// The document state words of the data root at the start and at every company choice:
// fatstate_ini_yaz writes "fatstate.ini" with the default words when it is missing (an existing
// file is never touched); fatstate_ini_oku reads the eight words into hesap_kelimeleri, fills the
// state combo list (keys 1 to 7) and clears the invoice default state words of `dty_ayar` that are
// no longer state words, telling the user where to choose them again.

namespace core {

class TData;

void fatstate_ini_yaz();
void fatstate_ini_oku(TData& data);
void fatstate_ini_oku(); // on Data()

} // namespace core
