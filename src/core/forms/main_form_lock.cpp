/*
 * Switches the main form between locked and unlocked, with the login item's own caption as the
 * state. menu_kilit reads the caption to choose its branch and writes the new one; OturumAc1Click
 * reads it to choose between logging out and prompting. A login sets the user, then unlocks, then
 * closes the menus without a right. The rights must come last, because the unlock opens every menu
 * in kLockedMenus again.
 */
#include "core/forms/main_form_lock.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QToolBar>

#include "core/data/data_modules.h"
#include "core/forms/Menu_U.h"
#include "core/forms/menu_structure.h"
#include "core/rights/rights.h"
#include "core/settings/settings_globals.h"
#include "core/users/login_check.h"
#include "core/users/rights_loader.h"
#include "core/users/session.h"
#include "core/users/users_globals.h"
#include "db/errors.h"
#include "db/table.h"
#include "ui/messages.h"

namespace core {

namespace {

const QString kLoginItem = QStringLiteral("OturumAc1");

// What the lock disables and the unlock enables.
const char* const kLockedMenus[] = {"&İşyeri", "&Ayarlar", "&Hakkında", "Stok",   "Cari",      "Kasa",
                                    "Fatura",  "Döviz",    "Taksit",    "Üretim", "E-Ticaret", "Parametreler"};
// These sit under "&Kullanıcı", which the list above leaves out. They are switched one by one, so
// the login item in the same menu stays within reach while the rest is locked.
const char* const kUserItems[] = {"KullaniciKaydi1", "KullaniciKontrol1", "Yetkilendirme1"};

// An item without a command stays disabled even when `enabled` is true, and a name the menu does
// not know is skipped.
void setItemEnabled(Tmenu_F& menu, const char* name, bool enabled)
{
    const QString item = QString::fromLatin1(name);
    if (QAction* action = menu.action(item))
        action->setEnabled(enabled && menu.hasCommand(item));
}

void setLockedPartsEnabled(Tmenu_F& menu, bool menusEnabled, bool userItemsEnabled)
{
    if (auto* company = menu.findChild<QLabel*>(QStringLiteral("DBText1")))
        company->setEnabled(menusEnabled);
    for (const char* title : kLockedMenus)
        setTopMenuEnabled(menu, QString::fromUtf8(title), menusEnabled);
    for (const char* item : kUserItems)
        setItemEnabled(menu, item, userItemsEnabled);
    if (menu.quickBar())
        menu.quickBar()->setEnabled(menusEnabled);
    syncQuickButtons(menu);
}

bool loginAtStart(TData& data)
{
    db::Table& g = data.g_ayar();
    // A closed or empty settings table counts as login at start off; both tests come before the
    // field is read.
    return g.isActive() && !g.isEmpty() && g.fieldByName("ACILISTA_SIFRELEMEAKTIF").asBoolean();
}

} // namespace

QString loginItemCaption(const Tmenu_F& menu)
{
    const QAction* login = menu.action(kLoginItem);
    return login ? login->text() : QString();
}

void setTopMenuEnabled(Tmenu_F& menu, const QString& title, bool enabled)
{
    menu.setTopMenuOpen(title, enabled);
}

bool topMenuEnabled(const Tmenu_F& menu, const QString& title)
{
    return menu.topMenuOpen(title);
}

void syncQuickButtons(Tmenu_F& menu)
{
    menu.refreshMenuStates();
}

// Takes the login state from menu.userName(), so callers set or clear that name first.
void kullanici_ve_isyeri_label_ayarlari(Tmenu_F& menu)
{
    const bool loggedIn = !menu.userName().isEmpty();
    if (auto* company = menu.findChild<QLabel*>(QStringLiteral("DBText1"))) {
        QFont font = company->font();
        font.setBold(true);
        font.setUnderline(loggedIn);
        company->setFont(font);
    }
    if (auto* user = menu.findChild<QLabel*>(QStringLiteral("Label_kullanici_adi")))
        user->setVisible(loggedIn);
}

void menu_yetki_kontrolu_atamasi(TData& data, Tmenu_F* menu)
{
    // The top menus the see-rights disable.
    loadRightsOfLoggedInUser(data);
    // The rights are loaded by now, so a call without a menu still refreshes them.
    if (!menu)
        return;
    for (const TopMenuRight& entry : topMenuRights())
        if (!hasRight(QString::fromLatin1(entry.right)))
            setTopMenuEnabled(*menu, QString::fromUtf8(entry.title), false);
    syncQuickButtons(*menu);
}

void menu_kilit(TData& data, Tmenu_F& menu)
{
    QAction* login = menu.action(kLoginItem);
    if (loginAtStart(data)) {
        const bool passwordScreen = ui::isShown(sifre_ayarlari_ekrani);
        // The item starts as "&Oturumu Kapat", so the first call locks and leaves "&Oturumu Aç",
        // which lets the next call unlock.
        if (loginItemCaption(menu) != kLogoutCaption && !passwordScreen) {
            setLockedPartsEnabled(menu, true, true);
            if (login) {
                login->setText(kLogoutCaption);
                login->setEnabled(menu.hasCommand(kLoginItem));
            }
            kullanici_ve_isyeri_label_ayarlari(menu);
            return;
        }
        setLockedPartsEnabled(menu, false, false);
        if (login)
            login->setEnabled(menu.hasCommand(kLoginItem));
    } else {
        setLockedPartsEnabled(menu, true, false);
        if (login)
            login->setEnabled(false);
    }
    if (login)
        login->setText(kLoginCaption);
    clearLoggedInUser();
    menu.setUserName(QString());
    kullanici_ve_isyeri_label_ayarlari(menu);
}

void OturumAc1Click(TData& data, Tmenu_F& menu, const LoginServices& services)
{
    if (loginItemCaption(menu) != kLoginCaption) {
        menu_kilit(data, menu);
        return;
    }
    try {
        QString name;
        qint64 key = 0;
        // A refused prompt returns before the user, the menus or the login row are touched.
        if (!services.prompt || !services.prompt(name, key))
            return;
        setLoggedInUser(name, key);
        menu.setUserName(name);
        kullanici_ve_isyeri_label_ayarlari(menu);
        // The caption is still "&Oturumu Aç" here, so with login at start on and no password
        // screen showing this call unlocks and keeps the user just set.
        menu_kilit(data, menu);
        writeLoginRow(data, key);
        menu_yetki_kontrolu_atamasi(data, &menu);
        if (loginAtStart(data) && name == kAdministratorName && services.administratorPasswordMissing
            && data.g_ayar().fieldByName("PWD").asString().isEmpty())
            services.administratorPasswordMissing();
        if (loginAtStart(data) && services.dailyRatePrompt)
            services.dailyRatePrompt();
    } catch (...) {
        // a failed login leaves the menus as they are; the prompt comes back at the next activation
    }
}

void Label_kullanici_adiClick(TData& data, Tmenu_F& menu, const LoginServices& services)
{
    const ui::Answer answer =
        ui::messages().show({QStringLiteral("Onayla"), QStringLiteral("Kullanıcı Oturumunu Kapatmak İstiyor Musunuz?"),
                             ui::Icon::Question, ui::Buttons::YesNoCancel});
    if (answer != ui::Answer::Yes)
        return;
    // The first call logs out and leaves the caption at "&Oturumu Aç", so the second one prompts.
    // Cancelling that prompt leaves the user logged out.
    OturumAc1Click(data, menu, services);
    OturumAc1Click(data, menu, services);
}

} // namespace core
