/*
 * Shows the password screen and the rights screen on a new program folder, works them by key
 * strokes and clicks, and reads the outcome from the g_ayar table, which the screens and the
 * fixture reach through one data object. Message boxes are scripted, so an expected answer has to
 * be queued before the call that raises the box.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "core/settings/program_settings_rules.h"
#include "core/settings/settings_globals.h"
#include "core/forms/s_ayar_U.h"
#include "core/forms/yetki_U.h"
#include "platform/password_hash.h"
#include "ui/db_check_box.h"
#include "ui/db_line_edit.h"
#include "users_test_support.h"

namespace {

// Selecting all first makes the typed text replace the old one. The commit is called outright
// because no change of focus follows the last key.
void type(ui::DbLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    edit->commitValue();
}

} // namespace

TEST(UsersSettingsScreens, ThePasswordScreenChecksWhileItShowsAndStoresHashes)
{
    kvtest::UsersFixture f;
    auto screen = std::make_unique<Ts_ayar_F>(f.data());
    screen->show();
    EXPECT_TRUE(ui::isShown(core::sifre_ayarlari_ekrani));
    type(screen->edit(QStringLiteral("PWD")), QStringLiteral("Gizli1"));
    // Differs from PWD by the case of one letter, so the refusal shows that the comparison heeds
    // case.
    type(screen->edit(QStringLiteral("PWDTEKRAR")), QStringLiteral("gizli1"));
    f.boxes->expectMessage(
        ui::Answer::Ok,
        {QStringLiteral("Uyarı"), QStringLiteral("Şifre Değeriyle - Şifre Tekrar Değeri Birbirinden Farklı!")});
    EXPECT_ANY_THROW(f.settings().post());
    // Screen and pending record outlive the refused post, so correcting the repeat alone is
    // enough.
    type(screen->edit(QStringLiteral("PWDTEKRAR")), QStringLiteral("Gizli1"));
    // The answer is typed in lower case.
    type(screen->edit(QStringLiteral("PWDCEVAP")), QStringLiteral("ANKARA"));
    f.settings().post();
    const QString stored = f.settings().fieldByName(QStringLiteral("PWD")).asString();
    EXPECT_TRUE(platform::isPasswordHash(stored));
    EXPECT_TRUE(core::verifyAdministratorPassword(f.settings(), QStringLiteral("Gizli1")));
    EXPECT_TRUE(core::verifyRecoveryAnswer(f.settings(), QStringLiteral("ankara")));
    // Closing with a pending change asks; Cancel keeps the screen open, No drops the change.
    type(screen->edit(QStringLiteral("PWDSORU")), QStringLiteral("Sehir?"));
    f.boxes->expectMessage(ui::Answer::Cancel,
                           {QStringLiteral("Soru"), QStringLiteral("Değişiklikleri Kaydetmek İster Misiniz?")});
    screen->close();
    EXPECT_TRUE(screen->isVisible());
    f.boxes->expectMessage(ui::Answer::No, {QStringLiteral("Soru")});
    screen->close();
    EXPECT_FALSE(screen->isVisible());
    EXPECT_FALSE(ui::isShown(core::sifre_ayarlari_ekrani));
    // The question typed above was dropped with the answer No, and the earlier post had stored
    // none.
    EXPECT_TRUE(f.settings().fieldByName(QStringLiteral("PWDSORU")).asString().isEmpty());
}

TEST(UsersSettingsScreens, TheRightsSwitchesCloseWithoutAQuestion)
{
    kvtest::UsersFixture f;
    auto screen = std::make_unique<Tyetki_F>(f.data());
    screen->show();
    screen->rightsBox()->click();
    EXPECT_TRUE(f.settings().isEditing());
    screen->close();
    EXPECT_FALSE(screen->isVisible());
    // The change stays pending in g_ayar.
    EXPECT_TRUE(f.settings().isEditing());
    EXPECT_TRUE(f.settings().fieldByName(QStringLiteral("LOGICAL1")).asBoolean());
    // Ends the edit that outlived the screen, before the fixture goes.
    f.settings().cancel();
}
