#pragma once

// The main menu's web-shop commands, installed by the program's composition: "OpenCart Ayarları"
// (Te_entegre_ayar_F) and "Siteye Bilgi Gönder" (Te_ocarta_gonder_F), each created, shown modally
// and freed; and the store of the shop's password (the keyring, else the secrets file).

class Tmenu_F;

namespace webshop {

void installWebShopScreens(Tmenu_F& menu);

} // namespace webshop
