// The account card's and the movement screen's import modes as a user meets them: the notice, the
// column boxes, the run from a chosen file, and the movement run refused before the file is asked
// for when its key column box is empty.

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "accounts/forms/c_hrkt_import_U.h"
#include "accounts/account_flags.h"
#include "accounts/forms/c_kart_import_U.h"
#include "accounts_fixture.h"
#include "platform/app_state.h"
#include "platform/scoped_value.h"
#include "accounts/rule_context.h"

namespace {

// Sets the user-scope INI settings path to a temporary directory, so what a screen keeps through
// QSettings in that format stays out of the real user's files. QSettings::setPath affects only
// QSettings objects made afterwards, so a test creates this before its screen. The constructor
// body may use layouts although it is declared further down, because members are initialised
// before the body runs.
struct Files {
    Files() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path()); }
    // Each call overwrites the same sayfa.csv, so one Files object holds one sheet at a time. The
    // QFile destructor flushes and closes the file on return, before the caller can read it. The
    // path is good only while this object lives, because QTemporaryDir removes its directory.
    QString csv(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("sayfa.csv"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    QTemporaryDir layouts;
    QTemporaryDir dir;
};

// Runs a query whose answer is one number and reads the first column of the first row.
double count(kvtest::AccountsFixture& f, const char* sql)
{
    db::Query q(f.program.companyDatabase(), QLatin1String(sql));
    q.open();
    return q.field(0).asFloat();
}

} // namespace

TEST(AccountImportScreen, AddsTheRowsOfTheChosenFile)
{
    kvtest::AccountsFixture f;
    Files files;
    // There is no heading line, so the data begins in row 1 and the row boxes below are set to 1
    // and 2. Column A holds the title and column B the code.
    const QString file = files.csv(QStringLiteral("Kaya Ltd;K1\nDemir AŞ;D1\n").toUtf8());
    // The answer is queued before the screen exists, because the notice comes up by itself once
    // the screen is shown and its events have run.
    f.boxes->expectMessage(ui::Answer::Ok, {.title = "LÜTFEN DİKKAT !"});
    AccountCardImportScreen screen(f.data(), 1001);
    screen.show();
    QCoreApplication::processEvents();
    // Takes the place of the file dialog. The lambda refers to the local file by reference, so
    // file is declared before the screen and outlives it.
    screen.setFileChooser([&] { return file; });
    screen.columnBox("TICARIUNVANI")->setCurrentText("A");
    screen.columnBox("CARIKODU")->setCurrentText("B");
    screen.firstRowBox()->setCurrentText("1");
    screen.lastRowBox()->setCurrentText("2");
    f.boxes->expectMessage(ui::Answer::Ok,
                           {.title = "Bilgi", .text = "Cari Listesinin Bulunduğu Excel Dosyasını Seçiniz.."});
    screen.createButton()->click();
    EXPECT_EQ(screen.written(), 2);
    // The number given to the screen's constructor comes back as NUMBER5 on each account of the
    // run, which is how the two new rows are told apart.
    EXPECT_EQ(count(f, "SELECT COUNT(*) FROM cari WHERE NUMBER5 = 1001"), 2);
    EXPECT_EQ(screen.result(), QDialog::Accepted);
}

TEST(AccountImportScreen, MovementRunWithoutItsKeyColumnIsRefusedFirst)
{
    kvtest::AccountsFixture f;
    Files files;
    // Each row fills only one amount: "Bir" has 10 in column B, "Iki" has 5 in column C.
    const QString file = files.csv(QByteArray("Bir;10;\nIki;;5\n"));
    f.boxes->expectMessage(ui::Answer::Ok, {.title = "LÜTFEN DİKKAT !"});
    MovementImportScreen screen(f.data(), 1002);
    screen.show();
    QCoreApplication::processEvents();
    screen.setFileChooser([&] { return file; });
    screen.columnBox("TICARIUNVANI")->setCurrentText("A");
    screen.columnBox("BORC")->setCurrentText("B");
    screen.columnBox("ALACAK")->setCurrentText("C");
    screen.firstRowBox()->setCurrentText("1");
    screen.lastRowBox()->setCurrentText("2");
    // "Cari Kodu" is the key mode and its column box is empty.
    f.boxes->expectMessage(ui::Answer::Ok, {.title = "UYARI"});
    screen.startButton()->click();
    EXPECT_EQ(count(f, "SELECT COUNT(*) FROM cari"), 0);
    // The refusal leaves the dialog unaccepted, so the same screen, with its columns and range
    // still set, can be run again below.
    EXPECT_NE(screen.result(), QDialog::Accepted);
    // "Hiçbiri": every row adds its account; one debit and one credit movement.
    screen.keyModes()->button(2)->click();
    // isVisibleTo tells whether the box would show if the screen did, so it tests the box's own
    // hiding. With no key there is no existing account to look up and update.
    EXPECT_FALSE(screen.updateAccountsBox()->isVisibleTo(&screen));
    f.boxes->expectMessage(ui::Answer::Ok, {.title = "Bilgi"});
    screen.startButton()->click();
    EXPECT_EQ(count(f, "SELECT COUNT(*) FROM cari"), 2);
    // Two movements and not four: an empty amount cell makes no movement.
    EXPECT_EQ(count(f, "SELECT COUNT(*) FROM c_hrkt WHERE NUMBER5 = 1002"), 2);
    EXPECT_EQ(screen.result(), QDialog::Accepted);
}

// A group missing from the group list, named on every row: offered once for the run; a "no"
// keeps the name on the accounts without adding it to the list.
TEST(AccountImportScreen, AMissingGroupIsOfferedOncePerRun)
{
    kvtest::AccountsFixture f;
    Files files;
    const QString file =
        files.csv(QStringLiteral("Kaya Ltd;Toptancılar\nDemir AŞ;Toptancılar\nSu AŞ;Toptancılar\n").toUtf8());
    // The rule context is shared, so the flag is set through a scoped value that ends with the
    // test and does not leak into later ones.
    const platform::ScopedValue<bool> importing(accounts::ruleContext().accountImport, true);
    f.boxes->expectMessage(ui::Answer::Ok, {.title = "LÜTFEN DİKKAT !"});
    AccountCardImportScreen screen(f.data(), 1003);
    screen.show();
    QCoreApplication::processEvents();
    screen.setFileChooser([&] { return file; });
    screen.columnBox("TICARIUNVANI")->setCurrentText("A");
    screen.columnBox("GRUBU")->setCurrentText("B");
    screen.firstRowBox()->setCurrentText("1");
    screen.lastRowBox()->setCurrentText("3");
    f.boxes->expectMessage(ui::Answer::Ok, {.title = "Bilgi"});
    // Only one answer is queued for three rows with the same unknown group, so a second question
    // would find no answer waiting.
    f.boxes->expectMessage(ui::Answer::No,
                           {.title = "Soru",
                            .text = "Bu Cari Grubu, Cari Grup Kayıtlarınızda Mevcut Değil!\rŞimdi "
                                    "Eklemek İster Misiniz?"});
    screen.createButton()->click();
    // Nothing left pending proves that both queued boxes, the question included, really came up.
    EXPECT_EQ(f.boxes->pending(), 0u);
    EXPECT_EQ(screen.written(), 3);
    // Table and column names cannot be bound as parameters, so they are put into the text with
    // arg, while the group name is bound.
    const auto withGroup = [&f](const char* table, const char* column) {
        db::Query q(
            f.program.companyDatabase(),
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(QLatin1String(table), QLatin1String(column)));
        q.addBindValue(QStringLiteral("Toptancılar"));
        q.open();
        return q.field(0).asInteger();
    };
    EXPECT_EQ(withGroup("cari", "GRUBU"), 3);
    EXPECT_EQ(withGroup("c_grup", "GRUPADI"), 0) << "declined, not added";
}
