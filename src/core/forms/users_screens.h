#pragma once

// Wires the users, login and rights into the main form: the start-up hooks `login` (OturumAc1Click)
// and `lockMenus` (menu_kilit), the commands "&Oturumu Aç"/"&Oturumu Kapat", "Kullanıcı K&aydı",
// "Yetkilendirme" and "&Şifreleme Ayarları", the click on the user label, what follows a post of
// `g_ayar` (relock while the password screen shows, the users table back on the logged-in user,
// the rights loaded again), and the rights check behind core::hasRight. Call it once the main form
// exists, before it is shown.

class Tmenu_F;

namespace core {

void installUsersAndRights(Tmenu_F& menu);

} // namespace core
