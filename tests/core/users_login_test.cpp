/*
 * Checks who may log in and what the login prompt and the forgotten-password dialog do with an
 * entry. checkLogin is first tried directly with names and passwords against the stored rows, then
 * through Tsifre_F, which adds warnings, the result and the remembered name. The dialog tests
 * answer the security question and read the stored administrator password afterwards. Message and
 * input boxes must be announced before the call that raises them, because they come up inside it.
 * Each case starts from a fresh UsersFixture.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/rule_context.h"
#include "core/users/login_check.h"
#include "core/forms/p_soru_U.h"
#include "core/forms/sifre_U.h"
#include "core/users/user_names.h"
#include "core/users/users_globals.h"
#include "core/settings/program_settings_rules.h"
#include "core/settings/settings_globals.h"
#include "db/query.h"
#include "platform/password_hash.h"
#include "platform/scoped_value.h"
#include "users_test_support.h"

using core::LoginResult;

namespace {

// Unknown name and wrong password have separate texts, so a test that expects one of them also
// proves which check refused the entry.
const ui::Expect kUnknownUser{QStringLiteral("Uyarı"), QStringLiteral("Kullanıcı Adı Geçersiz!"), ui::Icon::Warning};
const ui::Expect kWrongPassword{QStringLiteral("Uyarı"), QStringLiteral("Parola Geçersiz!"), ui::Icon::Warning};

} // namespace

TEST(UsersLogin, NamesAndPasswordsAsTheLoginPromptChecksThem)
{
    struct Case {
        const char* what;
        QString adminPassword; // stored administrator password
        QString name;
        QString password;
        LoginResult expected;
        // False for refused entries as well, since both they and the administrator come back with
        // key 0.
        bool isUser; // accepted as the user "ali" (else the administrator)
    };
    const std::vector<Case> cases = {
        {"administrator, right password", "Gizli1", "Yönetici", "Gizli1", LoginResult::Accepted, false},
        {"administrator, password in other case", "Gizli1", "Yönetici", "gizli1", LoginResult::WrongPassword, false},
        {"administrator, empty entry against a password", "Gizli1", "Yönetici", "", LoginResult::WrongPassword, false},
        {"administrator without password, empty entry", "", "Yönetici", "", LoginResult::Accepted, false},
        {"administrator without password, something typed", "", "Yönetici", "x", LoginResult::WrongPassword, false},
        {"unknown user", "Gizli1", "ayse", "Parola1", LoginResult::UnknownUser, false},
        {"empty name", "Gizli1", "", "", LoginResult::UnknownUser, false},
        {"user, right password", "Gizli1", "ali", "Parola1", LoginResult::Accepted, true},
        {"user, password in other case", "Gizli1", "ali", "parola1", LoginResult::WrongPassword, false},
        {"user name in other case", "Gizli1", "Ali", "Parola1", LoginResult::UnknownUser, false},
        {"yönetici with a small letter is an ordinary name", "Gizli1", "yönetici", "Gizli1", LoginResult::UnknownUser,
         false},
        {"the administrator's password is no user's password", "Gizli1", "ali", "Gizli1", LoginResult::WrongPassword,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::UsersFixture f;
        // The key is kept because the outcome must name this very row, not merely some user.
        const qint64 ali = f.addUser(QStringLiteral("ali"), QStringLiteral("Parola1"));
        // The administrator password as stored: its hash, or empty.
        db::Table& g = f.settings();
        g.edit();
        g.fieldByName(QStringLiteral("PWD")).setAsString(c.adminPassword);
        g.post();
        const core::LoginOutcome outcome = core::checkLogin(f.data(), c.name, c.password);
        EXPECT_EQ(outcome.result, c.expected);
        // A key of 0 does not tell a refusal from the administrator; only the result does, so
        // callers have to look at that first.
        EXPECT_EQ(outcome.userKey, c.isUser ? ali : 0);
    }
}

TEST(UsersLogin, ALowerCaseYoneticiUserLogsInAsThatUser)
{
    kvtest::UsersFixture f;
    // Names are compared with their case: "Yönetici" is the administrator, while "yönetici" is
    // looked up among the users and finds this row.
    const qint64 key = f.addUser(QStringLiteral("yönetici"), QStringLiteral("Kendi1"));
    f.setSwitches(true, true);
    const core::LoginOutcome outcome = core::checkLogin(f.data(), QStringLiteral("yönetici"), QStringLiteral("Kendi1"));
    EXPECT_EQ(outcome.result, LoginResult::Accepted);
    EXPECT_EQ(outcome.userKey, key);
    // WrongPassword instead of UnknownUser shows that the user's own row was compared, and that
    // the administrator's password does not open it.
    EXPECT_EQ(core::checkLogin(f.data(), QStringLiteral("yönetici"), QStringLiteral("Gizli1")).result,
              LoginResult::WrongPassword);
}

TEST(UsersLogin, AClearPasswordOfAnOlderFolderIsAcceptedOnceAndHashed)
{
    kvtest::UsersFixture f;
    const qint64 key = f.addUser(QStringLiteral("ali"), QStringLiteral("Parola1"));
    // Written by SQL, past the users table and its rules, so that the clear text really lands in
    // both columns.
    db::Query old(f.program.rootDatabase(),
                  QStringLiteral("UPDATE kllnc SET PAROLA = 'Eski1', PAROLATEKRAR = 'Eski1' WHERE AUTO_KLLNCNO = ?"));
    old.addBindValue(key);
    old.exec();
    // The open users table still holds the row from before the SQL update; without the refresh
    // checkLogin would be run against old values.
    f.users().refresh();
    // Tried while the clear text is still stored: it too is compared with its case, so "eski1"
    // does not match "Eski1".
    EXPECT_EQ(core::checkLogin(f.data(), QStringLiteral("ali"), QStringLiteral("eski1")).result,
              LoginResult::WrongPassword);
    EXPECT_EQ(core::checkLogin(f.data(), QStringLiteral("ali"), QStringLiteral("Eski1")).result, LoginResult::Accepted);
    // Read back by a query of its own, so the test sees what the login wrote to the database and
    // not what the users table holds in memory.
    db::Query stored(f.program.rootDatabase(), QStringLiteral("SELECT PAROLA, PAROLATEKRAR FROM kllnc"));
    stored.open();
    EXPECT_TRUE(platform::isPasswordHash(stored.field(0).asString()));
    // Both columns must carry the same string, so that password and repetition still agree when
    // the row is next saved.
    EXPECT_EQ(stored.field(0).asString(), stored.field(1).asString());
    // The same entry once more, this time against the hash the first login left behind.
    EXPECT_EQ(core::checkLogin(f.data(), QStringLiteral("ali"), QStringLiteral("Eski1")).result, LoginResult::Accepted);
}

TEST(UsersLogin, ThePromptWarnsClosesAndReportsTheResult)
{
    struct Case {
        QString name;
        QString password;
        // No value means the entry is accepted and no box may appear.
        std::optional<ui::Expect> warning;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("Yönetici"), QStringLiteral("Gizli1"), std::nullopt},
        {QStringLiteral("ali"), QStringLiteral("Parola1"), std::nullopt},
        {QStringLiteral("veli"), QStringLiteral("Parola1"), kUnknownUser},
        {QStringLiteral("ali"), QStringLiteral("PAROLA1"), kWrongPassword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.name + "/" + c.password));
        kvtest::UsersFixture f;
        const qint64 ali = f.addUser(QStringLiteral("ali"), QStringLiteral("Parola1"));
        f.setSwitches(true, true);
        Tsifre_F prompt(f.data());
        prompt.show();
        EXPECT_NE(prompt.result(), QDialog::Accepted);
        prompt.nameBox()->setCurrentText(c.name);
        // The button follows the name in the box: it is seen for the administrator only, as there
        // is a security question for that password alone.
        EXPECT_EQ(prompt.forgottenButton()->isVisible(), c.name == QStringLiteral("Yönetici"));
        prompt.passwordEdit()->setText(c.password);
        // Announced ahead of tamam(), which shows the warning before it returns.
        if (c.warning)
            f.boxes->expectMessage(ui::Answer::Ok, *c.warning);
        prompt.tamam();
        // The prompt closes after a refused entry as well; only its result tells the caller
        // whether somebody got in.
        EXPECT_FALSE(prompt.isVisible());
        EXPECT_EQ(prompt.result() == QDialog::Accepted, !c.warning);
        if (!c.warning) {
            EXPECT_EQ(prompt.acceptedName(), c.name);
            EXPECT_EQ(prompt.acceptedKey(), c.name == QStringLiteral("ali") ? ali : 0);
        }
        // The typed password must not stay in the edit, whether the entry was accepted or refused.
        EXPECT_TRUE(prompt.passwordEdit()->text().isEmpty());
    }
}

TEST(UsersLogin, TheAdministratorCheckFixesTheName)
{
    kvtest::UsersFixture f;
    Tsifre_F prompt(f.data());
    // The name is set and locked, so whoever confirms a protected command can only enter the
    // administrator's password.
    prompt.setAdministratorOnly();
    EXPECT_EQ(prompt.nameBox()->currentText(), QStringLiteral("Yönetici"));
    EXPECT_FALSE(prompt.nameBox()->isEnabled());
}

// ---- Forgotten password -------------------------------------------------------------------------

namespace {

struct ForgottenPassword : ::testing::Test {
    kvtest::UsersFixture f;
    void SetUp() override
    {
        // Both scoped values last until the end of SetUp: the password rules of the settings
        // screen apply to this post, but the tests themselves run with the screen not shown.
        const ui::ShownScreen screen(core::sifre_ayarlari_ekrani);
        const platform::ScopedValue screenChecks(core::ruleContext().passwordSettings, true);
        db::Table& g = f.settings();
        g.edit();
        g.fieldByName(QStringLiteral("ACILISTA_SIFRELEMEAKTIF")).setAsBoolean(true);
        g.fieldByName(QStringLiteral("PWD")).setAsString(QStringLiteral("Gizli1"));
        // The repetition has to equal the password, or the post would be refused under the
        // screen's rules.
        g.fieldByName(QStringLiteral("PWDTEKRAR")).setAsString(QStringLiteral("Gizli1"));
        g.fieldByName(QStringLiteral("PWDSORU")).setAsString(QStringLiteral("İlk okulum?"));
        // Stored in small letters because the answer edit turns what is typed into small letters.
        g.fieldByName(QStringLiteral("PWDCEVAP")).setAsString(QStringLiteral("atatürk"));
        g.post();
    }
    // No message of the flow ever carries the password.
    void expectNoPasswordShown()
    {
        // Looks at the boxes shown so far, so it belongs at the end of a test. It searches for the
        // old password from SetUp, not for a newly typed one.
        for (const auto& m : f.boxes->shown())
            EXPECT_FALSE(m.message.text.contains(QStringLiteral("Gizli1"))) << qPrintable(m.message.text);
    }
};

const ui::Expect kWrongAnswer{QStringLiteral("Uyarı"), QStringLiteral("Yanlış Cevap"), ui::Icon::Error};

} // namespace

TEST_F(ForgottenPassword, ThreeWrongAnswersCloseTheDialog)
{
    Tp_soru_F dialog(f.data());
    dialog.show();
    EXPECT_EQ(dialog.questionLabel()->text(), QStringLiteral("İlk okulum?"));
    // The dialog must still be open at the start of each attempt, which puts the closing exactly
    // after the last allowed one and not earlier.
    for (int attempt = 1; attempt <= Tp_soru_F::kAttempts; ++attempt) {
        EXPECT_TRUE(dialog.isVisible()) << attempt;
        dialog.answerEdit()->setText(QStringLiteral("yanlış"));
        f.boxes->expectMessage(ui::Answer::Ok, kWrongAnswer);
        dialog.tamam();
    }
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Running out of attempts leaves the stored password as it was.
    EXPECT_TRUE(core::verifyAdministratorPassword(f.settings(), QStringLiteral("Gizli1")));
}

TEST_F(ForgottenPassword, TheAnswerIsTypedInLowerCaseAndLetsANewPasswordBeSet)
{
    Tp_soru_F dialog(f.data());
    dialog.show();
    // Sent as key strokes because the folding is about typing. The Ü has to become ü too, so this
    // is more than ASCII folding.
    QTest::keyClicks(dialog.answerEdit(), QStringLiteral("ATATÜRK"));
    EXPECT_EQ(dialog.answerEdit()->text(), QStringLiteral("atatürk"));
    // The new password and its repetition are asked for one after the other, both from within
    // tamam().
    f.boxes->expectInput(QStringLiteral("Yeni1"), {});
    f.boxes->expectInput(QStringLiteral("Yeni1"), {});
    f.boxes->expectMessage(ui::Answer::Ok,
                           {QStringLiteral("Bilgi"), QStringLiteral("Yönetici Şifreniz Değiştirildi.")});
    dialog.tamam();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(core::verifyAdministratorPassword(f.settings(), QStringLiteral("Yeni1")));
    EXPECT_FALSE(core::verifyAdministratorPassword(f.settings(), QStringLiteral("Gizli1")));
    // The password was entered as clear text twice, yet the settings row must hold only its hash.
    EXPECT_TRUE(platform::isPasswordHash(f.settings().fieldByName(QStringLiteral("PWD")).asString()));
    expectNoPasswordShown();
}

TEST_F(ForgottenPassword, ARepetitionThatDiffersKeepsTheOldPassword)
{
    Tp_soru_F dialog(f.data());
    dialog.show();
    dialog.answerEdit()->setText(QStringLiteral("atatürk"));
    f.boxes->expectInput(QStringLiteral("Yeni1"), {});
    // Differs from the first input in its last character, so the change is refused and the old
    // password has to go on working.
    f.boxes->expectInput(QStringLiteral("Yeni2"), {});
    f.boxes->expectMessage(
        ui::Answer::Ok,
        {QStringLiteral("Uyarı"), QStringLiteral("Şifre Değeriyle - Şifre Tekrar Değeri Birbirinden Farklı!")});
    dialog.tamam();
    EXPECT_TRUE(core::verifyAdministratorPassword(f.settings(), QStringLiteral("Gizli1")));
    expectNoPasswordShown();
}

TEST(UsersLogin, ForgottenPasswordWithoutAnAdministratorPasswordOnlyTells)
{
    kvtest::UsersFixture f;
    Tsifre_F prompt(f.data());
    prompt.show();
    prompt.nameBox()->setCurrentText(QStringLiteral("Yönetici"));
    // The empty braces leave the text open; its beginning is checked below, once the box has been
    // shown.
    f.boxes->expectMessage(ui::Answer::Ok, {QStringLiteral("Bilgi"), {}, ui::Icon::Information});
    prompt.forgottenPassword();
    EXPECT_FALSE(prompt.isVisible());
    // Must stop the test when no box came, since the next line reads the first entry.
    ASSERT_EQ(f.boxes->shown().size(), 1u);
    EXPECT_TRUE(f.boxes->shown()[0].message.text.startsWith(QStringLiteral("Henüz Yönetici Şifrenizi Girmediniz!")));
}

TEST(UsersLogin, AfterAFailedLoginTheNextPromptKeepsTheName)
{
    kvtest::UsersFixture f;
    f.addUser(QStringLiteral("ali"), QStringLiteral("Parola1"));
    {
        // The block destroys the first prompt, so the name found by the next one cannot come from
        // a shared widget.
        Tsifre_F prompt(f.data());
        prompt.nameBox()->setCurrentText(QStringLiteral("ali"));
        prompt.passwordEdit()->setText(QStringLiteral("yanlis"));
        f.boxes->expectMessage(ui::Answer::Ok, {QStringLiteral("Uyarı"), QStringLiteral("Parola Geçersiz!")});
        prompt.tamam();
    }
    Tsifre_F again(f.data());
    EXPECT_EQ(again.nameBox()->currentText(), QStringLiteral("ali"));
    again.passwordEdit()->setText(QStringLiteral("Parola1"));
    again.tamam();
    EXPECT_EQ(again.result(), QDialog::Accepted);
    // A successful login drops the remembered name: only a failed one carries "ali" over to the
    // next prompt.
    Tsifre_F afterSuccess(f.data());
    EXPECT_TRUE(afterSuccess.nameBox()->currentText().isEmpty());
}

TEST(UsersLogin, UserNamesSharedInAnOlderDataRootAreReportedAndCannotLogIn)
{
    kvtest::UsersFixture f;
    f.addUser(QStringLiteral("ali"), QStringLiteral("Parola1"));
    db::Database root = f.program.rootDatabase();
    // A new data root refuses a second "ali" in the table itself.
    auto insertAli = [&root] {
        // The row gets no password, which is what tells it from the fixture's "ali" in the rename
        // further down.
        db::Query insert(root, QStringLiteral("INSERT INTO kllnc (ADI, KLLNCADI) VALUES ('Ali', 'ali')"));
        insert.exec();
    };
    EXPECT_ANY_THROW(insertAli());

    // An older data root has no index and two users named "ali".
    root.dropIndex(QStringLiteral("kllnc"), QStringLiteral("i_kllncadi"));
    // The same insert that was refused above now goes through, because the index was all that
    // prevented it.
    insertAli();
    // With two rows of one name the index cannot be made; the names in question are returned
    // instead.
    EXPECT_EQ(core::ensureUniqueUserNames(root), QStringList{QStringLiteral("ali")});
    f.users().refresh();
    // The password is right for one of the two rows, but a name that does not point to a single
    // user is refused before that counts.
    EXPECT_EQ(core::checkLogin(f.data(), QStringLiteral("ali"), QStringLiteral("Parola1")).result,
              core::LoginResult::SharedName);
    // The administrator is told once.
    f.boxes->expectMessage(ui::Answer::Ok, {QStringLiteral("Uyarı"), std::nullopt, ui::Icon::Warning});
    // One box is announced for two calls, so the second call must stay silent.
    core::reportSharedUserNames();
    core::reportSharedUserNames();

    // Once the names differ, the next start makes the index.
    db::Query rename(root, QStringLiteral("UPDATE kllnc SET KLLNCADI = 'ali2' WHERE PAROLA IS NULL"));
    // Hits only the inserted row, as the first "ali" has a password; afterwards the names are
    // "ali" and "ali2".
    rename.exec();
    EXPECT_TRUE(core::ensureUniqueUserNames(root).isEmpty());
    // A renewed refusal proves that the index is back, not merely that no shared names were found.
    EXPECT_ANY_THROW(insertAli());
    f.users().refresh();
    EXPECT_EQ(core::checkLogin(f.data(), QStringLiteral("ali"), QStringLiteral("Parola1")).result,
              core::LoginResult::Accepted);
}
