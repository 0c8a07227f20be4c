#pragma once

// The main menu's web-shop commands, installed by the program's composition: "OpenCart Ayarları"
// (Te_entegre_ayar_F), "Siteye Bilgi Gönder" (Te_ocarta_gonder_F) and "Siteden Bilgi Al"
// (Te_ocarttan_al_F, after `beforeReceive`: the silent repair of the buffer tables), each created,
// shown modally and freed; and the store of the shop's password (the keyring, else the secrets
// file).

#include <functional>

class Tmenu_F;

namespace webshop {

void installWebShopScreens(Tmenu_F& menu, std::function<void()> beforeReceive = {});

} // namespace webshop
