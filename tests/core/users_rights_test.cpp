/*
 * Checks the per-user rights from the stored rights row up to their visible effects: which rights
 * are granted, which top menus are disabled and which table operations are refused. Most tests
 * build a fresh fixture, add a user, switch the rights system on, change fields of that user's
 * rights row and log in last, so that the login works from the changed row. A right is then asked
 * for by name alone, because the logged-in user and the switches are state shared by the whole
 * program. A refused table operation shows a warning box and throws db::Abort, and the expected
 * box has to be announced before the step that shows it. The guard tests also show how a write
 * permit lets the program itself write where the user may not.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <optional>

#include "accounts/account_flags.h"
#include "core/forms/Menu_U.h"
#include "core/rights/rights.h"
#include "core/rights/rights_table.h"
#include "core/startup/globals.h"
#include "core/forms/main_form_lock.h"
#include "core/users/rights_loader.h"
#include "core/users/session.h"
#include "core/users/users_globals.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/write_permit.h"
#include "users_test_support.h"

namespace {

// The answer depends on the shared login state, so a call is only meaningful after the login or
// the rights assignment of the running test. The names are plain ASCII, so the Latin-1 conversion
// loses nothing.
bool granted(const char* right)
{
    return core::hasRight(QString::fromLatin1(right));
}

} // namespace

TEST(UsersRights, AUserWithoutARightsRowGetsTheDefaultsOfANewRowNotEverything)
{
    kvtest::UsersFixture f;
    const qint64 ali = f.addUser(QStringLiteral("ali"), QStringLiteral("Parola1"));
    f.setSwitches(true, true);
    // Saving a user also creates a rights row, so the row has to be taken away again to reach the
    // case of a user without one.
    f.removeRightsRow(ali);
    f.logIn(QStringLiteral("ali"), ali);
    // With the rights system inactive every right is granted, and the expectations below would
    // hold without any default being applied.
    EXPECT_TRUE(platform::appState().flag(core::yetki_sistemi_aktif));
    for (const char* right : {"S_E", "SH_S", "CB_D", "F_E_tampon", "FH_S_tampon", "TH_E_odeme", "S_G", "K_G", "F_G",
                              "U_G", "ET_G", "AYAR_G"})
        EXPECT_TRUE(granted(right)) << right;
    // The new row leaves both invoice-kind rights empty: both invoice commands are refused.
    EXPECT_FALSE(granted("satis_faturasi"));
    EXPECT_FALSE(granted("alis_faturasi"));
    // Rights that are not loaded are always granted.
    EXPECT_TRUE(granted("S_RG"));
    // The production rights are loaded like the others: a new row leaves them empty.
    for (const char* right : {"U_E", "U_D", "U_D_tampon", "U_S", "UH_E", "UH_E_tampon", "UH_D", "UH_S"})
        EXPECT_FALSE(granted(right)) << right;
}

TEST(UsersRights, TheProductionRightsComeFromTheirFields)
{
    kvtest::UsersFixture f;
    const qint64 ali = f.addUser(QStringLiteral("ali"), QStringLiteral("Parola1"));
    f.setSwitches(true, true);
    f.setRights(ali, {QStringLiteral("U_E"), QStringLiteral("UH_S")}, true);
    // Two rights are set and four cleared, so neither granting everything nor refusing everything
    // can satisfy the expectations.
    f.setRights(ali, {QStringLiteral("U_D"), QStringLiteral("U_S"), QStringLiteral("UH_E"), QStringLiteral("UH_D")},
                false);
    f.logIn(QStringLiteral("ali"), ali);
    EXPECT_TRUE(granted("U_E"));
    EXPECT_TRUE(granted("UH_S"));
    // U_D_tampon and UH_E_tampon are not written above. They are expected to be off because U_D
    // and UH_E are.
    for (const char* right : {"U_D", "U_D_tampon", "U_S", "UH_E", "UH_E_tampon", "UH_D"})
        EXPECT_FALSE(granted(right)) << right;
}

TEST(UsersRights, TheInvoiceKindRightsComeFromTheirOwnFields)
{
    struct Case {
        bool logical39, logical40;
    };
    // All four combinations run, each on its own fixture. With {true, false} only alis_faturasi
    // may be granted and with {false, true} only satis_faturasi, so swapped fields or one field
    // used for both would show.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        kvtest::UsersFixture f;
        const qint64 ali = f.addUser(QStringLiteral("ali"), QStringLiteral("Parola1"));
        f.setSwitches(true, true);
        f.setRights(ali, {QStringLiteral("LOGICAL39")}, c.logical39);
        f.setRights(ali, {QStringLiteral("LOGICAL40")}, c.logical40);
        f.logIn(QStringLiteral("ali"), ali);
        EXPECT_EQ(granted("alis_faturasi"), c.logical39);
        EXPECT_EQ(granted("satis_faturasi"), c.logical40);
        // F_G is left at its default and must stay granted whatever the two invoice-kind fields
        // hold.
        EXPECT_TRUE(granted("F_G"));
    }
}

TEST(UsersRights, EveryRightIsGrantedOutsideTheRightsSystem)
{
    struct Case {
        const char* what;
        bool loginAtStart, rightsSystem;
        QString name;
    };
    // Each case takes away one condition for checking rights and keeps the others: the system
    // switch, the login at start, an ordinary user name, or a login at all.
    const std::vector<Case> cases = {
        {"rights system off", true, false, QStringLiteral("ali")},
        {"login at start off", false, true, QStringLiteral("ali")},
        {"the administrator", true, true, QStringLiteral("Yönetici")},
        {"nobody logged in", true, true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::UsersFixture f;
        const qint64 ali = f.addUser(QStringLiteral("ali"), QStringLiteral("Parola1"));
        // Three rights are cleared on purpose. If the row were still consulted in one of the
        // cases, S_E, F_G or LOGICAL40 would turn up as refused.
        f.setRights(ali, {QStringLiteral("S_E"), QStringLiteral("F_G"), QStringLiteral("LOGICAL40")}, false);
        f.setSwitches(c.loginAtStart, c.rightsSystem, QStringLiteral("Gizli1"));
        // Only ali has a user record here, so the administrator and the empty name go in with key
        // 0.
        f.logIn(c.name, c.name == QStringLiteral("ali") ? ali : 0);
        for (const core::RightDef& def : core::rightsTable())
            EXPECT_TRUE(granted(def.right)) << def.right;
    }
}

TEST(UsersRights, RightsAreReadByTheLoggedInUsersKeyNotByTheUsersCursor)
{
    kvtest::UsersFixture f;
    const qint64 ali = f.addUser(QStringLiteral("ali"), QStringLiteral("Parola1"));
    f.addUser(QStringLiteral("veli"), QStringLiteral("Parola2"), QStringLiteral("Veli"));
    f.setSwitches(true, true);
    f.setRights(ali, {QStringLiteral("C_E")}, false);
    // Moves the users table to veli, whose C_E was not cleared. Reading the rights through the
    // cursor would therefore pick up the wrong row, while reading by ali's key finds C_E off.
    ASSERT_TRUE(f.users().locate(QStringLiteral("KLLNCADI"), {QStringLiteral("veli")}));
    f.logIn(QStringLiteral("ali"), ali);
    EXPECT_FALSE(granted("C_E"));
    EXPECT_TRUE(granted("C_D"));
}

TEST(UsersRights, SeeRightsDisableTheirTopMenusAndOnlyTheUnlockEnablesThemAgain)
{
    kvtest::UsersFixture f;
    const qint64 ali = f.addUser(QStringLiteral("ali"), QStringLiteral("Parola1"));
    f.setSwitches(true, true);
    f.setRights(ali, {QStringLiteral("U_G"), QStringLiteral("AYAR_G")}, false);
    Tmenu_F menu;
    // Sets the login state directly, so that the test can make the assignment call itself and pass
    // in the menu it inspects.
    core::setLoggedInUser(QStringLiteral("ali"), ali);
    core::menu_yetki_kontrolu_atamasi(f.data(), &menu);
    // Clearing U_G disables both the production and the e-commerce menus.
    EXPECT_FALSE(core::topMenuEnabled(menu, QStringLiteral("Üretim")));
    EXPECT_FALSE(core::topMenuEnabled(menu, QStringLiteral("E-Ticaret")));
    EXPECT_FALSE(core::topMenuEnabled(menu, QStringLiteral("&Ayarlar")));
    // S_G was not cleared, so its menu shows that only the menus of the cleared rights are
    // affected.
    EXPECT_TRUE(core::topMenuEnabled(menu, QStringLiteral("Stok")));
    // The rights system switched off grants every right but leaves the menus disabled.
    f.setSwitches(true, false);
    // The same menu object goes through the assignment a second time. The rights are worked out
    // anew, but a menu disabled by the first call is not enabled by the second, so U_G is granted
    // while its menu stays disabled.
    core::menu_yetki_kontrolu_atamasi(f.data(), &menu);
    EXPECT_TRUE(granted("U_G"));
    EXPECT_FALSE(core::topMenuEnabled(menu, QStringLiteral("Üretim")));
}

// ---- Guards ----------------------------------------------------------------------------------

namespace {

// Ties a right to the operation it guards and to the table whose row count must not change when
// that operation is refused.
struct Guarded {
    const char* right;
    const char* table; // company table
    // Receives the data module as an argument because each run creates its own fixture after the
    // list has been built.
    std::function<void(core::TData&)> operation;
};

// Gives the stock operations a record to edit or delete. The unit is inserted first because the
// card names it in BIRIMI.
void makeStockCard(core::TData& data)
{
    db::Query unit(data.stok().database(), QStringLiteral("INSERT INTO s_birim (ADI) VALUES ('Adet')"));
    unit.exec();
    db::Table& card = data.stok();
    card.insert();
    card.fieldByName(QStringLiteral("CINSI")).setAsString(QStringLiteral("Vida"));
    card.fieldByName(QStringLiteral("STOKKODU")).setAsString(QStringLiteral("V1"));
    card.fieldByName(QStringLiteral("BIRIMI")).setAsString(QStringLiteral("Adet"));
    card.post();
}

// Gives the account operations a record to work on. The currency symbol is stored in the settings
// before the account is appended.
void makeAccount(core::TData& data)
{
    db::Table& settings = data.i_ayar();
    settings.edit();
    settings.fieldByName(QStringLiteral("KPBSIMGE")).setAsString(QStringLiteral("TL"));
    settings.post();
    data.cari().append();
    data.cari().fieldByName(QStringLiteral("TICARIUNVANI")).setAsString(QStringLiteral("Deneme"));
    data.cari().post();
}

} // namespace

TEST(UsersRights, GuardedOperationsAreRefusedWithTheTableWordingAndWriteNothing)
{
    const std::vector<Guarded> guarded = {
        {"S_E", "stok", [](core::TData& d) { d.stok().insert(); }},
        {"S_D", "stok", [](core::TData& d) { d.stok().edit(); }},
        {"S_S", "stok", [](core::TData& d) { d.stok().remove(); }},
        {"SH_E", "s_hrkt", [](core::TData& d) { d.s_hrkt().insert(); }},
        {"C_E", "cari", [](core::TData& d) { d.cari().insert(); }},
        {"C_S", "cari", [](core::TData& d) { d.cari().remove(); }},
        {"CH_E", "c_hrkt", [](core::TData& d) { d.c_hrkt().insert(); }},
        {"D_E", "dvz_brm", [](core::TData& d) { d.dvz_brm().insert(); }},
    };
    for (const Guarded& g : guarded) {
        // Every operation runs with its right off and then on, each time on a fresh fixture: eight
        // operations make sixteen runs.
        for (const bool on : {false, true}) {
            SCOPED_TRACE(std::string(g.right) + (on ? " on" : " off"));
            kvtest::UsersFixture f;
            // The records must exist before the login. Afterwards a cleared S_E or C_E would
            // refuse the very inserts that prepare the test.
            makeStockCard(f.data());
            makeAccount(f.data());
            const qint64 ali = f.addUser(QStringLiteral("ali"), QStringLiteral("Parola1"));
            f.setSwitches(true, true);
            f.setRights(ali, {QString::fromLatin1(g.right)}, on);
            f.logIn(QStringLiteral("ali"), ali);
            const int before = f.rowCount(QString::fromLatin1(g.table), true);
            if (on) {
                f.boxes->expectMessage(ui::Answer::No, {}); // a delete's own confirmation, when it asks
                // An Abort is acceptable in this pass, for instance when a delete is answered with
                // No. What counts is that none of the boxes shown carries the title of a rights
                // refusal.
                try {
                    g.operation(f.data());
                } catch (const db::Abort&) {
                }
                // A granted insert or edit leaves the view in that state, so it is cancelled and
                // nothing gets posted.
                db::Table& view = f.data().table(QString::fromLatin1(g.table));
                if (view.isEditing())
                    view.cancel();
                for (const auto& shown : f.boxes->shown())
                    EXPECT_NE(shown.message.title, QStringLiteral("YETKİNİZ YOK!"));
                // An operation that asks nothing does not use the prepared answer, so the boxes
                // are reset before the fixture goes away.
                f.boxes->reset();
                continue;
            }
            f.boxes->expectMessage(ui::Answer::Ok,
                                   {QStringLiteral("YETKİNİZ YOK!"),
                                    core::rightRefusalText(QString::fromLatin1(g.right)), ui::Icon::Warning});
            EXPECT_THROW(g.operation(f.data()), db::Abort);
            EXPECT_EQ(f.rowCount(QString::fromLatin1(g.table), true), before);
            // The expected box takes its text from the same function as this check. Testing the
            // fixed ending makes sure that the table really has a wording for the right, since an
            // empty text would otherwise only be compared with itself.
            EXPECT_TRUE(core::rightRefusalText(QString::fromLatin1(g.right))
                            .endsWith(QStringLiteral("İşlemi İçin Yetkilendirilmemişsiniz.")));
        }
    }
}

TEST(UsersRights, TheProgramsOwnWritesPassTheGuard)
{
    kvtest::UsersFixture f;
    makeAccount(f.data());
    const qint64 ali = f.addUser(QStringLiteral("ali"), QStringLiteral("Parola1"));
    f.setSwitches(true, true);
    f.setRights(ali, {QStringLiteral("CH_E")}, false);
    f.logIn(QStringLiteral("ali"), ali);
    // The permit works for as long as this object lives, so it must be a named variable that is
    // still in scope when insert() runs. CH_E stays cleared throughout.
    db::WritePermit programWrite(f.data().c_hrkt(), db::Write::Insert);
    EXPECT_NO_THROW(f.data().c_hrkt().insert());
    f.data().c_hrkt().cancel();
}

// The permission is the permit the program's write holds on the view it writes, for the operation
// it makes: a permit on another view of the same table, or of another operation, lets nothing
// through, and none is left behind once the program's write has ended.
TEST(UsersRights, AProgramWriteWithoutItsPermitIsRefused)
{
    kvtest::UsersFixture f;
    makeAccount(f.data());
    const qint64 ali = f.addUser(QStringLiteral("ali"), QStringLiteral("Parola1"));
    f.setSwitches(true, true);
    f.setRights(ali, {QStringLiteral("CH_E")}, false);
    f.logIn(QStringLiteral("ali"), ali);
    db::Table& movements = f.data().c_hrkt();
    // A null view stands for holding no permit, and the operation is then ignored. The other cases
    // each get one thing wrong: the view, or the kind of write.
    const struct Case {
        const char* what;
        db::Table* view;
        db::Write operation;
    } cases[] = {{"no permit", nullptr, db::Write::Insert},
                 {"a permit on another view of the movements", &f.data().c_hrkt_2(), db::Write::Insert},
                 {"a permit of the edit", &movements, db::Write::Edit},
                 {"a permit of the delete", &movements, db::Write::Delete}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop body, so that the permit is held during insert() and released
        // before the next case begins.
        std::optional<db::WritePermit> held;
        if (c.view)
            held.emplace(*c.view, c.operation);
        f.boxes->expectMessage(ui::Answer::Ok, {QStringLiteral("YETKİNİZ YOK!"),
                                                core::rightRefusalText(QStringLiteral("CH_E")), ui::Icon::Warning});
        EXPECT_THROW(movements.insert(), db::Abort);
        // The refusal must come before the table changes state. A table left in insert would also
        // spoil the next case.
        EXPECT_EQ(movements.state(), db::DataSetState::Browse);
    }
    {
        // The inner block limits the permit's life: the insert passes, is cancelled, and the
        // closing brace ends the permit. The same insert is then refused again below.
        db::WritePermit programWrite(movements, db::Write::Insert);
        EXPECT_NO_THROW(movements.insert());
        movements.cancel();
    }
    f.boxes->expectMessage(ui::Answer::Ok, {QStringLiteral("YETKİNİZ YOK!"),
                                            core::rightRefusalText(QStringLiteral("CH_E")), ui::Icon::Warning});
    EXPECT_THROW(movements.insert(), db::Abort) << "the permit ended with the program's write";
}

TEST(UsersRights, HandOffRoutersCheckTheSeeRightAgain)
{
    kvtest::UsersFixture f;
    const qint64 ali = f.addUser(QStringLiteral("ali"), QStringLiteral("Parola1"));
    f.setSwitches(true, true);
    f.setRights(ali, {QStringLiteral("F_G")}, false);
    f.logIn(QStringLiteral("ali"), ali);
    Tmenu_F menu;
    std::vector<QString> opened;
    // Replaces both menu commands with recorders, so no form opens. The item is captured by value
    // because the loop variable is gone by the time a command runs.
    for (const char* item : {"FaturaListesi1", "aksitListesi1"})
        menu.setCommand(QString::fromLatin1(item), [&opened, item] { opened.push_back(QString::fromLatin1(item)); });
    f.boxes->expectMessage(ui::Answer::Ok,
                           {QStringLiteral("YETKİNİZ YOK!"),
                            QStringLiteral("Fatura Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz."),
                            ui::Icon::Warning});
    // The list of opened items must stay empty, so the check has to come before the menu command
    // and not merely add a warning to it.
    menu.acilacak_form({core::InvoiceHandOff::InvoiceList, {}});
    EXPECT_TRUE(opened.empty());
    // The instalment list opens although F_G is still cleared, so the refusal belongs to the
    // invoice list and not to the router as a whole.
    menu.acilacak_form({core::InvoiceHandOff::InstalmentList, {}});
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("aksitListesi1")});
}

TEST(UsersRights, CheckSeeRightRefusesWithTheTableText)
{
    kvtest::UsersFixture f;
    const qint64 ali = f.addUser(QStringLiteral("ali"), QStringLiteral("Parola1"));
    f.setSwitches(true, true);
    f.setRights(ali, {QStringLiteral("S_G"), QStringLiteral("K_G")}, false);
    f.logIn(QStringLiteral("ali"), ali);
    f.boxes->expectMessage(
        ui::Answer::Ok,
        {QStringLiteral("YETKİNİZ YOK!"), QStringLiteral("Stok Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz.")});
    EXPECT_FALSE(core::checkSeeRight(QStringLiteral("S_G")));
    // A see-right without a text (the cash menu is only disabled) refuses silently.
    EXPECT_FALSE(core::checkSeeRight(QStringLiteral("K_G")));
    // C_G was not cleared, so the check passes for the same login that was refused twice above.
    EXPECT_TRUE(core::checkSeeRight(QStringLiteral("C_G")));
}
