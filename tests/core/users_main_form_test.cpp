/*
 * Checks the main form together with users and rights: what is locked, when a login or logout
 * changes it, and what the user screen saves. The lock is a toggle whose state is held in the
 * caption of the login item, so the number and order of menu_kilit calls matter throughout. Early
 * tests pass a ready answer through LoginServices, while later ones run the real modal prompt by
 * way of a timer. The users table, settings and application state are shared between the form, the
 * screens and the checks, and are read again after each action.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include "../support/recording_opener.h"
#include "core/forms/Menu_U.h"
#include "core/forms/main_clock.h"
#include "core/rights/rights.h"
#include "core/rule_context.h"
#include "core/settings/settings_globals.h"
#include "core/forms/Kllnc_U.h"
#include "core/forms/main_form_lock.h"
#include "core/forms/sifre_U.h"
#include "core/users/login_check.h"
#include "core/users/users_globals.h"
#include "core/forms/users_screens.h"
#include "db/query.h"
#include "platform/file_opener.h"
#include "platform/scoped_value.h"
#include "ui/db_check_box.h"
#include "ui/db_line_edit.h"
#include "platform/password_hash.h"
#include "users_test_support.h"
#include "../support/screen_test_support.h"

namespace {

// The titles are looked up as written, so an "&" that marks the access key belongs to the title.
const QStringList kTopMenus = {"&İşyeri", "&Ayarlar", "&Hakkında", "Stok",   "Cari",      "Kasa",
                               "Fatura",  "Döviz",    "Taksit",    "Üretim", "E-Ticaret", "Parametreler"};

// menus and anyMenu are not opposites: after a login with limited rights some menus are open and
// others closed, so both are false and true in turn. Unlocked is shown by menus, locked by anyMenu
// being false.
struct MenuState {
    bool menus;     // every top menu of the lock enabled
    bool anyMenu;   // one of them enabled
    bool userItems; // "Kullanıcı K&aydı" and "Yetkilendirme" enabled
    bool loginItem;
    QString caption;
};

MenuState stateOf(const Tmenu_F& menu)
{
    MenuState s;
    // Starts true for the all-of test and is brought down by the first closed menu; anyMenu below
    // starts false and works the other way round.
    s.menus = true;
    for (const QString& title : kTopMenus)
        s.menus = s.menus && core::topMenuEnabled(menu, title);
    s.anyMenu = false;
    for (const QString& title : kTopMenus)
        s.anyMenu = s.anyMenu || core::topMenuEnabled(menu, title);
    // Both items must be open, so false alone does not say that both are closed.
    s.userItems = menu.action(QStringLiteral("KullaniciKaydi1"))->isEnabled()
        && menu.action(QStringLiteral("Yetkilendirme1"))->isEnabled();
    s.loginItem = menu.action(QStringLiteral("OturumAc1"))->isEnabled();
    s.caption = core::loginItemCaption(menu);
    return s;
}

struct MainFormUsers : ::testing::Test {
    kvtest::UsersFixture f;
    // Declared after the fixture and reset in TearDown, so the form is gone while the tables it
    // works on still exist.
    std::unique_ptr<Tmenu_F> menu = std::make_unique<Tmenu_F>();
    // Connects the form with users and rights before any test acts on it; without this the menu
    // items would not lead to the login code.
    void SetUp() override { core::installUsersAndRights(*menu); }
    void TearDown() override { menu.reset(); }
};

} // namespace

TEST_F(MainFormUsers, TheLockFollowsTheLoginSwitchAndTheLoginState)
{
    // Login at start off: everything open but the user items; the login item disabled.
    f.setSwitches(false, false);
    // With login at start off the user items stay closed although all the menus are open.
    core::menu_kilit(f.data(), *menu);
    MenuState s = stateOf(*menu);
    EXPECT_TRUE(s.menus);
    EXPECT_FALSE(s.userItems);
    EXPECT_FALSE(s.loginItem);
    EXPECT_EQ(s.caption, core::kLoginCaption);

    // Login at start on, as the form starts ("&Oturumu Kapat"): locked.
    f.setSwitches(true, false);
    // The caption is the state that the next call reads: "log out" makes it lock and turns the
    // caption to "log in", and the call after that unlocks and turns it back.
    menu->action(QStringLiteral("OturumAc1"))->setText(core::kLogoutCaption);
    core::menu_kilit(f.data(), *menu);
    s = stateOf(*menu);
    EXPECT_FALSE(s.anyMenu);
    EXPECT_FALSE(s.userItems);
    EXPECT_TRUE(s.loginItem);
    EXPECT_EQ(s.caption, core::kLoginCaption);
    // The tool bar has to be locked along with the menus, as it would otherwise be a way round
    // them.
    EXPECT_FALSE(menu->quickBar()->isEnabled());

    // Nobody logged in: the next call unlocks.
    core::menu_kilit(f.data(), *menu);
    s = stateOf(*menu);
    EXPECT_TRUE(s.menus);
    EXPECT_TRUE(s.userItems);
    EXPECT_TRUE(s.loginItem);
    EXPECT_EQ(s.caption, core::kLogoutCaption);

    // While the opening-password screen shows it locks whatever the caption says.
    {
        // Holds until the end of the block. The caption is set to "log in", with which the call
        // would normally unlock, so a locked form here is due to the shown screen alone.
        const ui::ShownScreen screen(core::sifre_ayarlari_ekrani);
        menu->action(QStringLiteral("OturumAc1"))->setText(core::kLoginCaption);
        core::menu_kilit(f.data(), *menu);
        EXPECT_FALSE(stateOf(*menu).anyMenu);
    }
}

TEST_F(MainFormUsers, ALoginUnlocksWritesTheLogRowAndLoadsTheRights)
{
    const qint64 ali = f.addUser(QStringLiteral("ali"), QStringLiteral("Parola1"));
    {
        // Sets the row by SQL and reads the table again, so that the log row written later can be
        // compared with known values in each column.
        db::Query codes(f.program.rootDatabase(),
                        QStringLiteral("UPDATE kllnc SET SOYADI = 'Yılmaz', KULLKODU = 'K1', OZELKODU = 'O1', "
                                       "KAYITTARIHI = '2026-01-02'"));
        codes.exec();
        f.users().refresh();
    }
    f.setSwitches(true, true);
    // Takes the single right F_G from the user. After the login this has to show as a closed
    // "Fatura" menu beside an open "Stok" menu.
    f.setRights(ali, {QStringLiteral("F_G")}, false);
    menu->action(QStringLiteral("OturumAc1"))->setText(core::kLogoutCaption);
    core::menu_kilit(f.data(), *menu);

    int ratePrompts = 0;
    // Captured by reference, so the same services refuse the first click and accept the second.
    bool accept = false;
    core::LoginServices services;
    services.dailyRatePrompt = [&] { ++ratePrompts; };
    // Name and key are filled in even when the answer is false; the login code must go by the
    // return value and not by a filled name.
    services.prompt = [&](QString& name, qint64& key) {
        name = QStringLiteral("ali");
        key = ali;
        return accept;
    };

    // A failed login leaves the form locked and writes nothing.
    core::OturumAc1Click(f.data(), *menu, services);
    EXPECT_FALSE(stateOf(*menu).anyMenu);
    EXPECT_EQ(f.rowCount(QStringLiteral("kontrol")), 0);

    accept = true;
    core::OturumAc1Click(f.data(), *menu, services);
    EXPECT_EQ(stateOf(*menu).caption, core::kLogoutCaption);
    EXPECT_EQ(menu->userName(), QStringLiteral("ali"));
    EXPECT_EQ(core::loggedInUserName(), QStringLiteral("ali"));
    // The rights are applied after the unlocking, which on its own would have opened this menu as
    // well.
    EXPECT_FALSE(core::topMenuEnabled(*menu, QStringLiteral("Fatura")));
    EXPECT_TRUE(core::topMenuEnabled(*menu, QStringLiteral("Stok")));
    // Counted over both clicks: the refused login must not ask for the daily rates.
    EXPECT_EQ(ratePrompts, 1);
    db::Query row(
        f.program.rootDatabase(),
        QStringLiteral("SELECT ADI, SOYADI, KLLNCNO, KULLKODU, OZELKODU, KAYITTARIHI, TARIH, SAAT FROM kontrol"));
    row.open();
    // Also guards the reads below, which need the row to exist.
    ASSERT_EQ(row.recordCount(), 1);
    // The log row takes the first name "Ali" from the user's row, whereas the form and the
    // application state use the login name "ali".
    EXPECT_EQ(row.field(0).asString(), QStringLiteral("Ali"));
    EXPECT_EQ(row.field(1).asString(), QStringLiteral("Yılmaz"));
    EXPECT_EQ(row.field(2).asInteger(), ali);
    EXPECT_EQ(row.field(3).asString(), QStringLiteral("K1"));
    EXPECT_EQ(row.field(4).asString(), QStringLiteral("O1"));
    EXPECT_EQ(row.field(5).asDate(), QDate(2026, 1, 2));
    EXPECT_EQ(row.field(6).asDate(), QDate::currentDate());
    EXPECT_FALSE(row.field(7).isNull());
    // The log table is opened for writing the row only and must not stay open afterwards.
    EXPECT_FALSE(f.data().kontrol().isActive());

    // The logout locks again, empties the user and writes no row.
    core::OturumAc1Click(f.data(), *menu, services);
    // The very same click now logs out, since the caption reads "log out" after the login.
    EXPECT_FALSE(stateOf(*menu).anyMenu);
    EXPECT_TRUE(menu->userName().isEmpty());
    // Key 0 means that no user row is logged in; the log still has its one row, so a logout leaves
    // no trace there.
    EXPECT_EQ(platform::appState().value(core::oturum_kullanici_no), 0);
    EXPECT_EQ(f.rowCount(QStringLiteral("kontrol")), 1);
}

TEST_F(MainFormUsers, TheAdministratorsLoginRowHasTheNameAndTheMomentOnly)
{
    f.setSwitches(true, false);
    core::menu_kilit(f.data(), *menu);
    core::LoginServices services;
    // The administrator has no row among the users, so the prompt hands back key 0 with the name.
    services.prompt = [](QString& name, qint64& key) {
        name = QStringLiteral("Yönetici");
        key = 0;
        return true;
    };
    core::OturumAc1Click(f.data(), *menu, services);
    db::Query row(f.program.rootDatabase(), QStringLiteral("SELECT ADI, KLLNCNO, SOYADI, TARIH FROM kontrol"));
    row.open();
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.field(0).asString(), QStringLiteral("Yönetici"));
    // The key 0 is stored as null, not as a number, so that the log row does not point to a user
    // that does not exist.
    EXPECT_TRUE(row.field(1).isNull());
    EXPECT_TRUE(row.field(2).isNull());
    EXPECT_FALSE(row.field(3).isNull());
}

TEST_F(MainFormUsers, PostingTheOpeningPasswordSettingsLocksTheMainForm)
{
    f.setSwitches(true, false);
    core::menu_kilit(f.data(), *menu);
    // The first call locks and the second unlocks, which stands for a finished login without
    // running a prompt.
    core::menu_kilit(f.data(), *menu); // unlocked: somebody is logged in
    ASSERT_TRUE(stateOf(*menu).menus);
    // Both scoped values stay in force to the end of the test, so the post below counts as one
    // made on the opening-password screen.
    const ui::ShownScreen screen(core::sifre_ayarlari_ekrani);
    const platform::ScopedValue screenChecks(core::ruleContext().passwordSettings, true);
    db::Table& g = f.settings();
    g.edit();
    g.fieldByName(QStringLiteral("PWD")).setAsString(QStringLiteral("Yeni1"));
    g.fieldByName(QStringLiteral("PWDTEKRAR")).setAsString(QStringLiteral("Yeni1"));
    g.fieldByName(QStringLiteral("PWDSORU")).setAsString(QStringLiteral("Soru"));
    g.fieldByName(QStringLiteral("PWDCEVAP")).setAsString(QStringLiteral("cevap"));
    // menu_kilit is not called here by the test: the lock has to follow from the post itself.
    g.post();
    EXPECT_FALSE(stateOf(*menu).anyMenu);
    EXPECT_EQ(stateOf(*menu).caption, core::kLoginCaption);
}

// ---- The user screen ------------------------------------------------------------------------------

using kvtest::RecordingOpener;

TEST_F(MainFormUsers, TheEmailButtonHandsAMailtoAddressToTheDesktop)
{
    f.addUser(QStringLiteral("ali"), QStringLiteral("P1"));
    // The second address has a space, quotes, & and =, characters with a meaning of their own in a
    // URL. It must arrive as one whole address and not be cut or split.
    for (const QString& address : {QStringLiteral("ali@example.com"), QStringLiteral("a b&c=\"d\"@x.com")}) {
        db::Table& u = f.users();
        u.edit();
        u.fieldByName(QStringLiteral("EMAIL")).setAsString(address);
        u.post();
        // Made before the scoped opener, so it outlives the time in which the program uses it; the
        // URL is recorded and no mail program starts.
        RecordingOpener opener;
        platform::ScopedFileOpener scoped(opener);
        TKllnc_F screen(f.data(), f.program.data2(), {});
        screen.sendMail();
        ASSERT_EQ(opener.opened.size(), 1u);
        EXPECT_EQ(opener.opened[0].scheme(), QStringLiteral("mailto"));
        // path() gives the decoded form, so equality means that what was escaped for the URL comes
        // back unchanged.
        EXPECT_EQ(opener.opened[0].path(), address);
    }
}

TEST_F(MainFormUsers, TheRightsTabSavesANewUserFirst)
{
    int reloads = 0;
    // The callback counts how often the screen asks for the logged-in user to be loaded again.
    auto screen = std::make_unique<TKllnc_F>(f.data(), f.program.data2(), [&] { ++reloads; });
    screen->show();
    EXPECT_TRUE(core::ruleContext().userForm);
    db::Table& u = f.users();
    // The new row is only being edited at this point; nothing has been posted when the tab is
    // changed.
    u.append();
    u.fieldByName(QStringLiteral("ADI")).setAsString(QStringLiteral("Ayşe"));
    u.fieldByName(QStringLiteral("KLLNCADI")).setAsString(QStringLiteral("ayse"));
    u.fieldByName(QStringLiteral("PAROLA")).setAsString(QStringLiteral("P1"));
    u.fieldByName(QStringLiteral("PAROLATEKRAR")).setAsString(QStringLiteral("P1"));
    // Rights belong to a stored user, so changing to this tab first posts the row, and the checks
    // below find one user and one rights row.
    screen->tabs()->setCurrentIndex(TKllnc_F::RightsTab);
    EXPECT_FALSE(u.isEditing());
    EXPECT_EQ(f.rowCount(QStringLiteral("kllnc")), 1);
    EXPECT_EQ(f.rowCount(QStringLiteral("s_lst")), 1);
    EXPECT_EQ(screen->rightsPages()->currentIndex(), 0);
    // These are the rights a new user starts with: S_E is given, LOGICAL40 is not.
    EXPECT_TRUE(screen->rightBox(QStringLiteral("S_E"))->isChecked());
    EXPECT_FALSE(screen->rightBox(QStringLiteral("LOGICAL40"))->isChecked());
    screen->close();
    // Reloading is tied to the close, not to the save that the tab change caused, hence exactly
    // one call.
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(core::ruleContext().userForm);
    EXPECT_FALSE(f.program.data2().yetki().isActive());
}

// A save on the user screen stays on the user just saved while another user is logged in (the
// save posts the settings, whose after-post rule reloads the logged-in user's rights by key): the
// rights tab then shows that user's rights. Only the close goes back to the logged-in user.
TEST_F(MainFormUsers, ASaveStaysOnTheUserJustSavedAndTheCloseGoesBackToTheLoggedInUser)
{
    const qint64 ali = f.addUser(QStringLiteral("ali"), QStringLiteral("Parola1"));
    // The logged-in user is set directly in the application state, as only the key matters for the
    // reload that follows a save.
    platform::appState().setValue(core::oturum_kullanici_no, ali);
    auto screen = std::make_unique<TKllnc_F>(f.data(), f.program.data2(), [] {});
    kvtest::showActive(*screen);
    db::Table& u = f.users();
    // F4 starts a new user through the screen's own keys, so the table and the screen go through
    // the same path as for a person at the keyboard.
    kvtest::press(*screen, Qt::Key_F4);
    ASSERT_EQ(u.state(), db::DataSetState::Insert);
    u.fieldByName(QStringLiteral("ADI")).setAsString(QStringLiteral("Can"));
    u.fieldByName(QStringLiteral("KLLNCADI")).setAsString(QStringLiteral("can"));
    u.fieldByName(QStringLiteral("PAROLA")).setAsString(QStringLiteral("P1"));
    u.fieldByName(QStringLiteral("PAROLATEKRAR")).setAsString(QStringLiteral("P1"));
    kvtest::press(*screen, Qt::Key_F2);
    ASSERT_FALSE(u.isEditing());
    EXPECT_EQ(u.fieldByName(QStringLiteral("KLLNCADI")).asString(), QStringLiteral("can")) << "on the user saved";
    // Read after the save, when the row has its key. It must differ from ali's, or the checks
    // below could not tell the two users apart.
    const qint64 can = u.fieldByName(QStringLiteral("AUTO_KLLNCNO")).asInteger();
    EXPECT_NE(can, ali);
    screen->tabs()->setCurrentIndex(TKllnc_F::RightsTab);
    EXPECT_EQ(f.program.data2().yetki().fieldByName(QStringLiteral("KLLNC_NO")).asInteger(), can)
        << "the rights shown are the saved user's";
    screen->close();
    EXPECT_EQ(u.fieldByName(QStringLiteral("AUTO_KLLNCNO")).asInteger(), ali) << "the close goes back";
    // The key is kept in the application state and not in this test, so it is set back to nobody
    // by hand.
    platform::appState().setValue(core::oturum_kullanici_no, qint64(0));
}

// The user screen over the main form leaves the clock whole at 1024 x 768 as at 1280 x 1024: centred,
// it covered the clock's hours, so that the minutes and seconds left in sight read as the time.
TEST_F(MainFormUsers, TheUserScreenLeavesTheMainFormsClockWhole)
{
    for (const QSize size : {QSize(1024, 768), QSize(1280, 1024)}) {
        SCOPED_TRACE(size.width());
        menu->setGeometry(QRect(QPoint(0, 0), size));
        menu->show();
        QWidget* clock = menu->clock();
        // Ends the test when there is no clock, since its position is read below.
        ASSERT_TRUE(clock && clock->isVisible());
        TKllnc_F screen(f.data(), f.program.data2(), [] {});
        kvtest::showActive(screen);
        // Moved into screen coordinates, because frameGeometry() of a window is given in those and
        // the two rectangles are compared.
        const QRect kept(clock->mapToGlobal(QPoint(0, 0)), clock->size());
        const QRect frame = screen.frameGeometry();
        // Either no overlap or full cover is accepted. With a clock from 800 to 1000, a screen
        // ending at 790 passes and one ending at 900 fails, since it would leave half the time in
        // sight.
        EXPECT_TRUE(!frame.intersects(kept) || frame.contains(kept))
            << "clock " << kept.left() << ".." << kept.right() << ", screen " << frame.left() << ".." << frame.right();
        // Making room for the clock must not push the screen off the left edge.
        EXPECT_GE(frame.left(), 0);
        // The main form hidden first: a screen closed over a shown main form activates it again.
        menu->hide();
        screen.close();
        // Lets the events of hiding and closing run out before the form is shown in the next size.
        QCoreApplication::processEvents();
    }
}

TEST_F(MainFormUsers, TheRightsTabStaysClosedWhileTheNewUserIsRefused)
{
    auto screen = std::make_unique<TKllnc_F>(f.data(), f.program.data2(), [] {});
    screen->show();
    f.users().append();
    // Announced before the tab change, because that is what tries to save the empty row and gets
    // it refused.
    f.boxes->expectMessage(ui::Answer::Ok, {QStringLiteral("Uyarı"), QStringLiteral("Kullanıcının Adını Girmediniz!")});
    screen->tabs()->setCurrentIndex(TKllnc_F::RightsTab);
    // The refused change has to be taken back: the rights of a user who is not stored cannot be
    // shown.
    EXPECT_EQ(screen->tabs()->currentIndex(), TKllnc_F::GeneralTab);
    EXPECT_EQ(f.rowCount(QStringLiteral("kllnc")), 0);
    // The refusal leaves the new row in editing, so it is dropped before the screen goes away.
    f.users().cancel();
}

// ---- The wiring of the program ---------------------------------------------------------------------

namespace {

// Acts on the login prompt once it shows modally.
void whenPromptShows(std::function<void(Tsifre_F&)> act)
{
    // Must be called before the prompt is opened: the modal prompt blocks its caller, and the
    // timer fires from the event loop running inside it. The action is captured by value, since
    // this function has returned by then.
    QTimer::singleShot(0, [act] {
        auto* prompt = qobject_cast<Tsifre_F*>(QApplication::activeModalWidget());
        ASSERT_NE(prompt, nullptr);
        act(*prompt);
    });
}

} // namespace

TEST_F(MainFormUsers, TheLoginItemRunsThePromptAndLogsIn)
{
    const qint64 ali = f.addUser(QStringLiteral("ali"), QStringLiteral("Parola1"));
    f.setSwitches(true, true);
    menu->action(QStringLiteral("OturumAc1"))->setText(core::kLogoutCaption);
    core::menu_kilit(f.data(), *menu);
    // Set up ahead of runItem(), which does not return until tamam() has closed the prompt.
    whenPromptShows([](Tsifre_F& prompt) {
        prompt.nameBox()->setCurrentText(QStringLiteral("ali"));
        prompt.passwordEdit()->setText(QStringLiteral("Parola1"));
        prompt.tamam();
    });
    menu->runItem(QStringLiteral("OturumAc1"));
    EXPECT_EQ(core::loggedInUserName(), QStringLiteral("ali"));
    EXPECT_EQ(platform::appState().value(core::oturum_kullanici_no), ali);
    // No rights were taken from this user, so unlike after a limited login all the menus must be
    // open.
    EXPECT_TRUE(stateOf(*menu).menus);
    EXPECT_EQ(f.rowCount(QStringLiteral("kontrol")), 1);
}

TEST_F(MainFormUsers, ProtectedCommandsNeedTheAdministratorPasswordWithLoginAtStart)
{
    f.setSwitches(true, false);
    core::menu_kilit(f.data(), *menu);
    core::menu_kilit(f.data(), *menu); // unlocked
    // The name in the prompt is given and locked for all three commands, and a wrong password must
    // stop each of them.
    for (const char* item : {"KullaniciKaydi1", "Yetkilendirme1", "SifrelemeAyarlari1"}) {
        SCOPED_TRACE(item);
        whenPromptShows([](Tsifre_F& prompt) {
            EXPECT_EQ(prompt.nameBox()->currentText(), QStringLiteral("Yönetici"));
            EXPECT_FALSE(prompt.nameBox()->isEnabled());
            prompt.passwordEdit()->setText(QStringLiteral("yanlis"));
            prompt.tamam();
        });
        f.boxes->expectMessage(ui::Answer::Ok, {QStringLiteral("Uyarı"), QStringLiteral("Parola Geçersiz!")});
        menu->runItem(QString::fromLatin1(item));
        // Neither the user screen nor the password settings may have opened; both are checked
        // after each command, whichever one was run.
        EXPECT_FALSE(core::ruleContext().userForm);
        EXPECT_FALSE(ui::isShown(core::sifre_ayarlari_ekrani));
    }
}

TEST_F(MainFormUsers, APlainClickOnThePhotoDoesTheChosenThing)
{
    f.addUser(QStringLiteral("ali"), QStringLiteral("P1"));
    TKllnc_F screen(f.data(), f.program.data2(), {});
    screen.show();
    db::Table& u = f.users();
    screen.setPhotoClickChoice(QStringLiteral("4"));
    // The choice is written to the settings row and posted at once, so it holds for the next click
    // and leaves no edit open.
    EXPECT_EQ(f.settings().fieldByName(QStringLiteral("LOGOVEYAFOTOYA_TIKLANINCA")).asString(), QStringLiteral("4"));
    EXPECT_FALSE(f.settings().isEditing());
    // Choice "4" turns the stored value over, so the test compares with the value before instead
    // of a fixed one.
    const bool stretched = u.fieldByName(QStringLiteral("FOTO_ORTALA_UZAT")).asBoolean();
    screen.photoClicked();
    // A click changes the row without posting it; the user still saves or cancels, as the test
    // does.
    EXPECT_TRUE(u.isEditing());
    EXPECT_NE(u.fieldByName(QStringLiteral("FOTO_ORTALA_UZAT")).asBoolean(), stretched);
    // Ends the edit, so the next choice starts from the stored row again.
    u.cancel();
    screen.setPhotoClickChoice(QStringLiteral("3"));
    screen.photoClicked();
    EXPECT_TRUE(u.fieldByName(QStringLiteral("FOTO_TRANSPARENT")).asBoolean());
    u.cancel();
    // Any other value does nothing.
    screen.setPhotoClickChoice(QStringLiteral("9"));
    screen.photoClicked();
    EXPECT_FALSE(u.isEditing());
    screen.close();
}

// ---- Password edits ----------------------------------------------------------------------------------

namespace {

void typeInto(ui::DbLineEdit* edit, const QString& text)
{
    edit->setFocus();
    QTest::keyClicks(edit, text);
    // Passes the text on at once, so a post straight after it has the value even though this edit
    // still has the focus.
    edit->commitValue();
}

core::LoginResult loginOf(core::TData& data, const QString& name, const QString& password)
{
    return core::checkLogin(data, name, password).result;
}

} // namespace

TEST_F(MainFormUsers, PasswordEditsNeverHoldTheStoredHash)
{
    f.addUser(QStringLiteral("ali"), QStringLiteral("Parola1"));
    auto screen = std::make_unique<TKllnc_F>(f.data(), f.program.data2(), [] {});
    screen->show();
    ui::DbLineEdit* password = screen->edit(QStringLiteral("PAROLA"));
    ui::DbLineEdit* repetition = screen->edit(QStringLiteral("PAROLATEKRAR"));
    // The user has a stored password, so an empty edit shows that the hash is held back and not
    // that there is none.
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_TRUE(repetition->text().isEmpty());
    // The login prompt takes passwords as long as the screen does.
    Tsifre_F prompt(f.data());
    // With a shorter limit in the prompt, a long password could be set on the screen but never
    // entered at login.
    EXPECT_EQ(prompt.passwordEdit()->maxLength(), password->maxLength());

    // Typed into after the save: the typed text is the new password, never a "hash".
    const QString longest(platform::kMaxPasswordLength, QLatin1Char('y'));
    typeInto(password, longest);
    typeInto(repetition, longest);
    f.users().post();
    // The edits empty themselves after the post; were the hash to show up in them, later typing
    // would be added to it.
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_EQ(loginOf(f.data(), QStringLiteral("ali"), longest), core::LoginResult::Accepted);
    EXPECT_EQ(loginOf(f.data(), QStringLiteral("ali"), QStringLiteral("Parola1")), core::LoginResult::WrongPassword);

    // Left empty, the password stays as it was when another field is saved.
    typeInto(screen->edit(QStringLiteral("SOYADI")), QStringLiteral("Kaya"));
    // Both password edits are empty here, which means "unchanged" and not "no password".
    f.users().post();
    EXPECT_EQ(loginOf(f.data(), QStringLiteral("ali"), longest), core::LoginResult::Accepted);

    // Only one of the two typed: refused, and nothing changes.
    typeInto(password, QStringLiteral("Yeni1"));
    f.boxes->expectMessage(
        ui::Answer::Ok,
        {QStringLiteral("Uyarı"), QStringLiteral("Parola Değeriyle - Parola Tekrar Değeri Birbirinden Farklı!")});
    EXPECT_ANY_THROW(f.users().post());
    // Cancelling has to clear the typed text too, or it would go along with the next save.
    f.users().cancel();
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_EQ(loginOf(f.data(), QStringLiteral("ali"), longest), core::LoginResult::Accepted);
}

TEST_F(MainFormUsers, TheAdministratorOfAnOlderFolderWithoutPasswordIsAskedOnce)
{
    // An older folder: login at start on, no administrator password.
    db::Query old(f.program.rootDatabase(),
                  QStringLiteral("UPDATE g_ayar SET ACILISTA_SIFRELEMEAKTIF = 1, PWD = NULL, "
                                 "PWDTEKRAR = NULL, ALPHA2 = 'v4.00'"));
    old.exec();
    // The row was changed by SQL, so the open settings table must read it again before it is
    // edited.
    f.settings().refresh();
    // Program writes of the settings row are not refused: the version stamp, a user's save.
    f.settings().edit();
    f.settings().fieldByName(QStringLiteral("ALPHA2")).setAsString(QStringLiteral("v5.01"));
    EXPECT_NO_THROW(f.settings().post());
    EXPECT_NO_THROW(f.addUser(QStringLiteral("ali"), QStringLiteral("P1")));
    EXPECT_TRUE(f.settings().fieldByName(QStringLiteral("LOGICAL1")).asBoolean());

    menu->action(QStringLiteral("OturumAc1"))->setText(core::kLogoutCaption);
    core::menu_kilit(f.data(), *menu);
    // Two full rounds of login and logout. The question comes in the first only: it is answered
    // with No, the login goes on, and no box is announced for the second.
    for (int login = 0; login < 2; ++login) {
        whenPromptShows([](Tsifre_F& prompt) {
            prompt.nameBox()->setCurrentText(QStringLiteral("Yönetici"));
            // The password edit is left empty, which is the right entry for an administrator
            // without a password.
            prompt.tamam();
        });
        if (login == 0)
            f.boxes->expectMessage(ui::Answer::No, {QStringLiteral("Soru")});
        menu->runItem(QStringLiteral("OturumAc1"));
        EXPECT_EQ(core::loggedInUserName(), QStringLiteral("Yönetici"));
        // Without this logout the next click would log out instead of opening the prompt the timer
        // waits for.
        menu->runItem(QStringLiteral("OturumAc1")); // logout
    }
}
