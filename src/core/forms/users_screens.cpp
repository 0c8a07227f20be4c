/*
 * Fills the main form's start-up hooks and menu commands with the login, the menu lock and the
 * user screens, and sets the hooks outside the form that show the user's name and react to a
 * settings post. One LoginServices value is completed first and then copied into the start-up
 * login, the login command and the label filter, so the three ways to log in behave alike. The
 * commands build their screens on the stack and run them modally, so a screen is gone when its
 * command returns. What the lambdas share is the form pointer, which is why the outside hooks are
 * emptied when the form is destroyed.
 */
#include "core/forms/users_screens.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

#include "core/data/data_modules.h"
#include "core/forms/Menu_U.h"
#include "core/settings/program_settings_rules.h"
#include "core/settings/settings_globals.h"
#include "core/forms/Kllnc_U.h"
#include "core/forms/main_form_lock.h"
#include "core/forms/r_kull_U.h"
#include "core/users/rights_loader.h"
#include "core/forms/s_ayar_U.h"
#include "core/users/session.h"
#include "core/forms/sifre_U.h"
#include "core/users/users_globals.h"
#include "core/forms/yetki_U.h"
#include "db/table.h"
#include "ui/messages.h"

namespace core {

namespace {

// A closed or empty settings table counts as "login off"; both tests come before the field read,
// which needs a current row.
bool loginAtStart()
{
    db::Table& g = Data().g_ayar();
    return g.isActive() && !g.isEmpty() && g.fieldByName("ACILISTA_SIFRELEMEAKTIF").asBoolean();
}

// Runs `open` after the administrator check when login at start is on, at once when it is off.
void protectedCommand(Tmenu_F& menu, const std::function<void()>& open)
{
    // The order of the && matters: with login off the administrator is not asked at all. A failed
    // check ends the command without a screen.
    if (loginAtStart() && !administratorCheck(Data(), &menu))
        return;
    open();
}

// Set once the administrator has been asked to set a missing password in this run.
KV_FLAG(yonetici_sifresi_istendi);

void askForAdministratorPassword(Tmenu_F& menu)
{
    if (platform::appState().flag(yonetici_sifresi_istendi))
        return;
    // Set before the question is shown, so the answer "No" also counts and the next login does not
    // ask again.
    platform::appState().setFlag(yonetici_sifresi_istendi, true);
    const ui::Answer answer = ui::messages().show(
        {QStringLiteral("Soru"),
         QStringLiteral("Açılışta Şifre Soruluyor Fakat Yönetici Şifreniz Boş; Programınıza Şifresiz Girilebilir.\r"
                        "Şimdi Bir Yönetici Şifresi Belirlemek İster Misiniz?"),
         ui::Icon::Question, ui::Buttons::YesNo});
    if (answer != ui::Answer::Yes)
        return;
    Ts_ayar_F screen(Data(), &menu);
    screen.exec();
}

// A click on the main form's user label switches the user.
class UserLabelClick : public QObject {
public:
    // The form is the QObject parent: it owns the filter and deletes it, so the reference kept
    // here does not outlive the form.
    UserLabelClick(Tmenu_F& menu, LoginServices services) : QObject(&menu), menu_(menu), services_(std::move(services))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // With no user name set the click is left to the label. Otherwise the release is consumed
        // after the switch, so the label does not handle it as well.
        if (event->type() == QEvent::MouseButtonRelease && !menu_.userName().isEmpty()) {
            Label_kullanici_adiClick(Data(), menu_, services_);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Tmenu_F& menu_;
    LoginServices services_;
};

} // namespace

void installUsersAndRights(Tmenu_F& menu)
{
    Tmenu_F* form = &menu;
    installRightsCheck();
    setUserLabelHook([form](const QString& name) { form->setUserName(name); });

    LoginServices login;
    // The prompt is looked up when it is called, not copied now, so one set on the start-up
    // services later still runs; when none is set nothing happens.
    login.dailyRatePrompt = [form] {
        if (form->startup().services().dailyRatePrompt)
            form->startup().services().dailyRatePrompt();
    };
    // The login screen returns the chosen name and key through the two pointers; its return value
    // is the answer to the prompt.
    login.prompt = [form](QString& name, qint64& key) { return Tsifre_F::run(Data(), form, false, &name, &key); };
    login.administratorPasswordMissing = [form] { askForAdministratorPassword(*form); };

    StartupServices& services = menu.startup().services();
    services.login = [form, login] { OturumAc1Click(Data(), *form, login); };
    services.lockMenus = [form] { menu_kilit(Data(), *form); };

    menu.setCommand(QStringLiteral("OturumAc1"), [form, login] { OturumAc1Click(Data(), *form, login); });
    menu.setCommand(QStringLiteral("SifrelemeAyarlari1"), [form] {
        protectedCommand(*form, [form] {
            Ts_ayar_F screen(Data(), form);
            screen.exec();
        });
    });
    menu.setCommand(QStringLiteral("KullaniciKaydi1"), [form] {
        protectedCommand(*form, [form] {
            // The callback handed to the screen loads the menu rights again, so the screen itself
            // needs to know nothing of the main form's menus.
            TKllnc_F screen(
                Data(), Data2(), [form] { menu_yetki_kontrolu_atamasi(Data(), form); }, form);
            screen.exec();
        });
    });
    menu.setCommand(QStringLiteral("KullaniciKontrol1"), [form] {
        protectedCommand(*form, [form] {
            // Both hooks run while the list screen is open, so they take the active modal window
            // as parent; with the main form as parent their windows would not belong to the screen
            // in front.
            Tr_kull_F::Hooks hooks;
            hooks.userCard = [form] {
                TKllnc_F screen(
                    Data(), Data2(), [form] { menu_yetki_kontrolu_atamasi(Data(), form); },
                    QApplication::activeModalWidget());
                screen.exec();
            };
            hooks.administratorCheck = [] { return administratorCheck(Data(), QApplication::activeModalWidget()); };
            Tr_kull_F screen(Data(), hooks, form);
            screen.exec();
        });
    });
    menu.setCommand(QStringLiteral("Yetkilendirme1"), [form] {
        // Stricter than protectedCommand: with login at start off this command does nothing, where
        // the others would open at once.
        if (!loginAtStart() || !administratorCheck(Data(), form))
            return;
        Tyetki_F screen(Data(), form);
        screen.exec();
    });

    // The rights are those of the logged-in user by key, wherever the user table stands: a save
    // on the user screen (which posts g_ayar) leaves the screen on the user just saved.
    setProgramSettingsAfterPost([form](db::Table&) {
        // The relock applies only while the password screen shows; the rights below are loaded
        // after every post, relocked or not.
        if (ui::isShown(sifre_ayarlari_ekrani))
            menu_kilit(Data(), *form);
        menu_yetki_kontrolu_atamasi(Data(), form);
    });

    // The hooks end with the main form.
    QObject::connect(&menu, &QObject::destroyed, [] {
        // Both hooks hold the form pointer and live outside the form; left in place, a later post
        // or name change would call into a destroyed form.
        setProgramSettingsAfterPost({});
        setUserLabelHook({});
    });

    // The label is found by its object name. If it is renamed, the click on it stops working
    // without any error.
    if (auto* label = menu.findChild<QLabel*>(QStringLiteral("Label_kullanici_adi")))
        label->installEventFilter(new UserLabelClick(menu, login));
}

} // namespace core
