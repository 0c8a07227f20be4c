/*
 * Drives the users table through ordinary append, edit, post and remove calls and checks the rules
 * that run along with them. A refused save or delete shows a message box and throws db::Abort, so
 * the tests announce the box first and then look at the row counts. Accepted saves are checked for
 * their side effects: hashed passwords, the rights switches, the rights row in s_lst and the name
 * of the logged-in user. Where the stored value matters, a separate query on the root database
 * reads it back instead of relying on the table's current record.
 */
#include <gtest/gtest.h>

#include "core/rights/rights.h"
#include "core/rule_context.h"
#include "core/users/rights_loader.h"
#include "core/users/session.h"
#include "core/users/user_rules.h"
#include "core/users/users_globals.h"
#include "db/errors.h"
#include "db/query.h"
#include "platform/password_hash.h"
#include "platform/scoped_value.h"
#include "users_test_support.h"

namespace {

// Leaves the new record unposted, so that the caller can expect either a successful post or a
// refusal, and must cancel after the latter.
void fillUser(db::Table& u, const QString& first, const QString& name, const QString& password,
              const QString& repetition)
{
    u.append();
    u.fieldByName(QStringLiteral("ADI")).setAsString(first);
    u.fieldByName(QStringLiteral("KLLNCADI")).setAsString(name);
    u.fieldByName(QStringLiteral("PAROLA")).setAsString(password);
    u.fieldByName(QStringLiteral("PAROLATEKRAR")).setAsString(repetition);
}

} // namespace

TEST(UsersRules, RefusedUsersAreNotSaved)
{
    struct Case {
        const char* what;
        // Value given to the rule context's userForm flag. The reserved and duplicate names are
        // refused with the flag off too, while the cases for empty fields and the repetition run
        // with it on.
        bool screenShowing;
        QString first, name, password, repetition;
        QString message;
    };
    const QString reserved = core::kReservedNameMessage;
    // Apart from the empty password, each record breaks a single rule, so the message tells which
    // rule fired. With password and repetition both empty, the password message is expected, so
    // that check comes first. "Parola" against "parola" shows that the comparison respects case.
    const std::vector<Case> cases = {
        {"first name Yönetici", false, "Yönetici", "ali", "P1", "P1", reserved},
        {"user name Yönetici", false, "Ali", "Yönetici", "P1", "P1", reserved},
        {"user name Yönetici on the screen", true, "Ali", "Yönetici", "P1", "P1", reserved},
        {"user name taken", false, "Ali", "veli", "P1", "P1", core::kDuplicateNameMessage},
        {"empty first name", true, "", "ali", "P1", "P1", "Kullanıcının Adını Girmediniz!"},
        {"empty user name", true, "Ali", "", "P1", "P1", "Kullanıcının; KullanıcıAdını Girmediniz!"},
        {"empty password", true, "Ali", "ali", "", "", "Kullanıcının Parolasını Girmediniz!"},
        {"empty repetition", true, "Ali", "ali", "P1", "",
         "Kullanıcı Parolasını Kontrol Etmek Amacıyla Tekrar Giriniz!"},
        {"repetition in other case", true, "Ali", "ali", "Parola", "parola",
         "Parola Değeriyle - Parola Tekrar Değeri Birbirinden Farklı!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::UsersFixture f;
        // The existing user is what makes the name veli a duplicate. In the other cases it is just
        // the one row that must remain.
        f.addUser(QStringLiteral("veli"), QStringLiteral("P2"), QStringLiteral("Veli"));
        const int before = f.rowCount(QStringLiteral("kllnc"));
        // Restores the flag when the iteration ends, so that no case passes its setting on to the
        // next.
        const platform::ScopedValue screen(core::ruleContext().userForm, c.screenShowing);
        fillUser(f.users(), c.first, c.name, c.password, c.repetition);
        f.boxes->expectMessage(ui::Answer::Ok, {QStringLiteral("Uyarı"), c.message, ui::Icon::Warning});
        EXPECT_THROW(f.users().post(), db::Abort);
        EXPECT_EQ(f.rowCount(QStringLiteral("kllnc")), before);
        // A refused post leaves the record in insert, so it has to be dropped explicitly.
        f.users().cancel();
    }
}

TEST(UsersRules, UserNamesAreUniqueCaseSensitively)
{
    kvtest::UsersFixture f;
    f.addUser(QStringLiteral("ali"), QStringLiteral("P1"));
    // "ali" and "Ali" count as two different names, so the second save must go through.
    EXPECT_NO_THROW(f.addUser(QStringLiteral("Ali"), QStringLiteral("P2")));
    // A user keeps its own name when edited.
    f.users().edit();
    f.users().fieldByName(QStringLiteral("SOYADI")).setAsString(QStringLiteral("Yılmaz"));
    // The name "Ali" is already stored, in this very record. The uniqueness check has to leave out
    // the record being saved, or no existing user could be edited.
    EXPECT_NO_THROW(f.users().post());
    EXPECT_EQ(f.rowCount(QStringLiteral("kllnc")), 2);
}

TEST(UsersRules, PasswordsAreStoredAsHashes)
{
    kvtest::UsersFixture f;
    // Turns the screen's checks on, so the save also passes the comparison of password and
    // repetition.
    const platform::ScopedValue screen(core::ruleContext().userForm, true);
    fillUser(f.users(), QStringLiteral("Ali"), QStringLiteral("ali"), QStringLiteral("Parola1"),
             QStringLiteral("Parola1"));
    f.users().post();
    db::Query q(f.program.rootDatabase(), QStringLiteral("SELECT PAROLA, PAROLATEKRAR FROM kllnc"));
    q.open();
    const QString stored = q.field(0).asString();
    EXPECT_TRUE(platform::isPasswordHash(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("Parola1")));
    // The repetition must hold the very same hash. Otherwise the comparison would fail at the next
    // edit, even when neither field was touched.
    EXPECT_EQ(q.field(1).asString(), stored);
    EXPECT_TRUE(platform::verifyPassword(stored, QStringLiteral("Parola1")));
    // Editing another field keeps the hash as it is; typing a new password alone is refused.
    f.users().edit();
    f.users().fieldByName(QStringLiteral("SOYADI")).setAsString(QStringLiteral("Yılmaz"));
    f.users().post();
    // Hashing the stored value a second time would change it, and the user's password would no
    // longer verify.
    EXPECT_EQ(f.users().fieldByName(QStringLiteral("PAROLA")).asString(), stored);
    f.users().edit();
    // Only PAROLA changes, so "Yeni1" meets the old hash still held in PAROLATEKRAR and the two
    // differ.
    f.users().fieldByName(QStringLiteral("PAROLA")).setAsString(QStringLiteral("Yeni1"));
    f.boxes->expectMessage(
        ui::Answer::Ok,
        {QStringLiteral("Uyarı"), QStringLiteral("Parola Değeriyle - Parola Tekrar Değeri Birbirinden Farklı!")});
    EXPECT_THROW(f.users().post(), db::Abort);
    f.users().cancel();
}

TEST(UsersRules, TheFirstUserSavedSwitchesTheRightsSystemOnAndGetsTheDefaultRights)
{
    kvtest::UsersFixture f;
    db::Table& g = f.settings();
    // The switch must be off beforehand, or the expectations after the save would prove nothing.
    EXPECT_FALSE(g.fieldByName(QStringLiteral("LOGICAL1")).asBoolean());
    const qint64 ali = f.addUser(QStringLiteral("ali"), QStringLiteral("P1"));
    EXPECT_TRUE(g.fieldByName(QStringLiteral("LOGICAL1")).asBoolean());
    EXPECT_TRUE(g.fieldByName(QStringLiteral("LOGICAL2")).asBoolean());
    db::Query q(f.program.rootDatabase(), QStringLiteral("SELECT * FROM s_lst WHERE KLLNC_NO = ?"));
    q.addBindValue(double(ali));
    q.open();
    // The field checks below need a current row, so the test stops here if the user has no rights
    // row or more than one.
    ASSERT_EQ(q.recordCount(), 1);
    for (const char* field : {"S_E", "SH_D", "TH_S", "S_G", "K_G", "U_G", "AYAR_G"})
        EXPECT_TRUE(q.fieldByName(QString::fromLatin1(field)).asBoolean()) << field;
    // These fields start out empty in a new row. For LOGICAL39 and LOGICAL40 this means that a new
    // user is refused both invoice commands until they are set.
    for (const char* field : {"SH_G", "CB_G", "S_RG", "U_E", "UH_E", "ET_G", "LOGICAL39", "LOGICAL40"})
        EXPECT_FALSE(q.fieldByName(QString::fromLatin1(field)).asBoolean()) << field;
}

TEST(UsersRules, DeletingAsksAndTakesTheRightsRowsAlong)
{
    kvtest::UsersFixture f;
    f.addUser(QStringLiteral("ali"), QStringLiteral("P1"));
    const QString question = QStringLiteral("Kullanıcı Kaydını Silmek İstediğinizden Emin Misiniz?");
    // Both No and Cancel must stop the delete by throwing, and the rights row must survive both
    // attempts.
    for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Cancel}) {
        f.boxes->expectMessage(answer, {QStringLiteral("Dikkat"), question});
        EXPECT_THROW(f.users().remove(), db::Abort);
    }
    EXPECT_EQ(f.rowCount(QStringLiteral("s_lst")), 1);
    f.boxes->expectMessage(ui::Answer::Yes, {QStringLiteral("Dikkat"), question});
    f.users().remove();
    EXPECT_EQ(f.rowCount(QStringLiteral("kllnc")), 0);
    // Nothing here deletes from s_lst directly, so the rights row can only have gone together with
    // its user.
    EXPECT_EQ(f.rowCount(QStringLiteral("s_lst")), 0);
}

TEST(UsersRules, RenamingTheLoggedInUserKeepsTheLogin)
{
    kvtest::UsersFixture f;
    const qint64 ali = f.addUser(QStringLiteral("ali"), QStringLiteral("P1"));
    f.setSwitches(true, true);
    f.logIn(QStringLiteral("ali"), ali);
    f.users().edit();
    f.users().fieldByName(QStringLiteral("KLLNCADI")).setAsString(QStringLiteral("ali2"));
    f.users().post();
    // The login state follows the new name while the key stays the same. The rights are found by
    // that key, so they still belong to this user after the rename.
    EXPECT_EQ(core::loggedInUserName(), QStringLiteral("ali2"));
    EXPECT_EQ(platform::appState().value(core::oturum_kullanici_no), ali);
}

TEST(UsersRules, ARightsChangePutsTheUserIntoEdit)
{
    kvtest::UsersFixture f;
    f.addUser(QStringLiteral("ali"), QStringLiteral("P1"));
    db::Table& rights = f.program.data2().yetki();
    rights.open();
    // The edit below needs an existing row, which is the one created when the user was saved.
    ASSERT_FALSE(rights.isEmpty());
    rights.edit();
    rights.fieldByName(QStringLiteral("S_E")).setAsBoolean(false);
    // Writing a single rights field is enough to put the user record into edit. Both tables then
    // hold pending changes, and posting the user saves them together.
    EXPECT_TRUE(f.users().isEditing());
    EXPECT_TRUE(rights.isEditing());
    f.users().post(); // posts the rights first
    // Reads the row through its own query, so the check sees what was saved and not what the
    // rights table holds in memory.
    db::Query q(f.program.rootDatabase(), QStringLiteral("SELECT S_E FROM s_lst"));
    q.open();
    EXPECT_FALSE(q.field(0).asBoolean());
    rights.close();
}
