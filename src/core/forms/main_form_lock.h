#pragma once

// The main form by login state: the lock and unlock of its menus (menu_kilit), the login command
// (OturumAc1Click), the switch of user (Label_kullanici_adiClick) and the layout of the company
// and user labels (kullanici_ve_isyeri_label_ayarlari).

#include <QString>
#include <functional>

class Tmenu_F;

namespace core {

class TData;

inline const QString kLoginCaption = QStringLiteral("&Oturumu Aç");
inline const QString kLogoutCaption = QStringLiteral("&Oturumu Kapat");

// The login item's caption ("&Oturumu Kapat" when the main form is created).
QString loginItemCaption(const Tmenu_F& menu);

// Opens or closes a top menu of the main form by its title ("Stok", "&Ayarlar") for the lock and
// the rights (a menu with nothing that can run stays greyed even when open).
void setTopMenuEnabled(Tmenu_F& menu, const QString& title, bool enabled);
// Whether the lock and the rights leave the top menu open.
bool topMenuEnabled(const Tmenu_F& menu, const QString& title);
// Brings the greyed state of the submenus and the quick-access buttons up to date.
void syncQuickButtons(Tmenu_F& menu);

// With login at start on: unlocks when nobody is logged in yet (and the opening-password screen is
// not showing), else locks (logout). With login at start off: everything open but the user items;
// the login item disabled.
void menu_kilit(TData& data, Tmenu_F& menu);

void kullanici_ve_isyeri_label_ayarlari(Tmenu_F& menu);

// Loads the right flags of the logged-in user (core::loadRightsOfLoggedInUser) and disables the
// top menus of the main form whose see-right is off (menus whose right is on keep their state).
// `menu` may be null.
void menu_yetki_kontrolu_atamasi(TData& data, Tmenu_F* menu);

// What a login needs besides the prompt: the daily exchange-rate prompt (run after a login when
// login at start is on) and the prompt itself (Tsifre_F in the program; tests may script it).
struct LoginServices {
    std::function<void()> dailyRatePrompt;
    // Runs the login prompt; answers whether it accepted, with the name and the user's key.
    std::function<bool(QString& name, qint64& key)> prompt;
    // Run after the administrator logged in with login at start on and an empty administrator
    // password (an older folder): asks for a password to be set.
    std::function<void()> administratorPasswordMissing;
};

// Logs out when someone is logged in, else runs the login: prompt, unlock, login row, rights, the
// daily rates. Errors of the login are swallowed.
void OturumAc1Click(TData& data, Tmenu_F& menu, const LoginServices& services);

// "Kullanıcı Oturumunu Kapatmak İstiyor Musunuz?"; Yes logs out and runs the login again.
void Label_kullanici_adiClick(TData& data, Tmenu_F& menu, const LoginServices& services);

} // namespace core
