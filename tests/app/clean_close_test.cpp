#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <optional>

#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"
#include "app/program/program.h"
#include "core/data/table_walk.h"
#include "core/forms/Menu_U.h"
#include "core/startup/startup.h"
#include "db/database.h"
#include "db/query.h"
#include "program_start.h"

// The start-up checks every balance against its movements only when the company's last program did
// not close it: a company whose balance row was changed by hand keeps it through starts that follow
// a clean close, and has it recomputed by the first start after an unclean one.

namespace {

void run(const db::Database& company, const char* sql)
{
    db::Query(company, QString::fromUtf8(sql)).exec();
}

double value(const db::Database& company, const char* sql)
{
    db::Query q(company, QString::fromUtf8(sql));
    q.open();
    return q.field(0).asFloat();
}

// One card with its movements (10 in, 3 out at "Ana") and a balance row that says 99 came in.
void balanceChangedByHand(const db::Database& company)
{
    run(company,
        "INSERT INTO stok (AUTO_STOKNO, STOKKODU, CINSI, HRKT_GIREN, HRKT_CIKAN, KALAN_MIKTAR) "
        "VALUES (1, 'S-1', 'Vida', 10, 3, 7)");
    run(company,
        "INSERT INTO s_hrkt (STOKNO, DEPONO, TUTAR_TUR, MIKTAR, ISL_TUR) "
        "VALUES (1, 'Ana', 0, 10, 'Nakit'), (1, 'Ana', 1, 3, 'Nakit')");
    run(company, "INSERT INTO sh_bky (STOKNO, DEPONO, TOPGIREN, TOPCIKAN, KALAN_MIKTAR) VALUES (1, 'Ana', 99, 3, 96)");
}

double storedIn(const db::Database& company)
{
    return value(company, "SELECT TOPGIREN FROM sh_bky WHERE STOKNO = 1 AND DEPONO = 'Ana'");
}

const QString kReport = QStringLiteral(
    "Hareketleriyle Uyuşmayan Bakiyeler Bulundu ve Hareketlerden Yeniden Hesaplandı.\r\rStok Alt Kırım Bakiyesi: 1\r"
    "Stok Kartı Toplamı: 0\rCari Bakiyesi: 0\r\rStok S-1 Vida (Ana)");

} // namespace

TEST(CleanClose, OnlyAStartAfterAnUncleanCloseChecksTheBalances)
{
    kvtest::ProgramFolderFixture folder;
    kvtest::settingsSaved(folder);
    const db::Database company = folder.companyDatabase();
    balanceChangedByHand(company);
    core::tum_tablolari_kapat(folder.data(), folder.data2());
    ASSERT_FALSE(company.inUseMark());

    {
        SCOPED_TRACE("a start after a clean close");
        kvtest::ScriptedMessagesScope boxes; // no report
        {
            app::Program program(folder.programFolder());
            ASSERT_EQ(program.mainForm().runStartup(), core::ShowEnd::Completed);
            EXPECT_TRUE(company.inUseMark()) << "the company is marked while the program works on it";
            EXPECT_EQ(storedIn(company), 99) << "no balance was checked";
        }
        EXPECT_FALSE(company.inUseMark()) << "a clean close clears the mark";
    }
    {
        SCOPED_TRACE("a start after an unclean close");
        db::Database(company).setInUseMark(true); // left by a program that was killed
        kvtest::ScriptedMessagesScope boxes;
        boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Bilgi"), .text = kReport});
        {
            app::Program program(folder.programFolder());
            ASSERT_EQ(program.mainForm().runStartup(), core::ShowEnd::Completed);
            EXPECT_EQ(storedIn(company), 10);
            EXPECT_TRUE(company.inUseMark());

            // The same run's later repairs of the loop (choosing the company again) check no more.
            run(company, "UPDATE sh_bky SET TOPGIREN = 55");
            program.mainForm().startup().runLoop(core::LoopKind::Chooser);
            EXPECT_EQ(storedIn(company), 55);
        }
        EXPECT_FALSE(company.inUseMark());
    }
    {
        SCOPED_TRACE("the repair command checks in any case");
        kvtest::ScriptedMessagesScope boxes;
        app::Program program(folder.programFolder());
        ASSERT_EQ(program.mainForm().runStartup(), core::ShowEnd::Completed);
        EXPECT_EQ(storedIn(company), 55) << "the start after the clean close checked nothing";
        boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("UYARI")});
        boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Bilgi")});
        boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Bilgi"), .text = kReport});
        program.mainForm().runItem(QStringLiteral("OtomatikHataDzelt1"));
        EXPECT_EQ(storedIn(company), 10);
    }
}

// A full check that does not run to its end leaves the mark: the next start checks again.
TEST(CleanClose, ACheckThatFailedIsDueAgainAtTheNextStart)
{
    kvtest::ProgramFolderFixture folder;
    kvtest::settingsSaved(folder);
    const db::Database company = folder.companyDatabase();
    balanceChangedByHand(company);
    core::tum_tablolari_kapat(folder.data(), folder.data2());
    db::Database(company).setInUseMark(true);
    // The balance rows refuse every write: the check stops with its error.
    for (const char* event : {"INSERT", "UPDATE", "DELETE"})
        db::Database(company).execute(
            QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON sh_bky BEGIN SELECT RAISE(ABORT, 'kilitli'); END")
                .arg(QLatin1String(event)));
    {
        kvtest::ScriptedMessagesScope boxes;
        boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Hata")});
        app::Program program(folder.programFolder());
        ASSERT_EQ(program.mainForm().runStartup(), core::ShowEnd::Completed);
        EXPECT_EQ(storedIn(company), 99);
    }
    EXPECT_TRUE(company.inUseMark()) << "the check is still due";

    for (const char* event : {"INSERT", "UPDATE", "DELETE"})
        db::Database(company).execute(QStringLiteral("DROP TRIGGER refuse_%1").arg(QLatin1String(event)));
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Bilgi"), .text = kReport});
    {
        app::Program program(folder.programFolder());
        ASSERT_EQ(program.mainForm().runStartup(), core::ShowEnd::Completed);
        EXPECT_EQ(storedIn(company), 10);
    }
    EXPECT_FALSE(company.inUseMark());
}

// The real program killed while it works on its company: the next start checks every balance.
TEST(CleanClose, AKilledProgramLeavesTheCheckToTheNextStart)
{
    const QString binary = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../src/kalveros"));
    if (!QFileInfo::exists(binary))
        GTEST_SKIP() << "the program is not built beside the tests";
    kvtest::ProgramFolderFixture folder;
    kvtest::settingsSaved(folder);
    const db::Database company = folder.companyDatabase();
    balanceChangedByHand(company);
    core::tum_tablolari_kapat(folder.data(), folder.data2());

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KALVEROS_PROGRAM_FOLDER"), folder.programFolder());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(binary, {});
    ASSERT_TRUE(process.waitForStarted(10000));
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && !company.inUseMark() && process.state() == QProcess::Running)
        QThread::msleep(50);
    ASSERT_TRUE(company.inUseMark()) << process.readAllStandardError().toStdString();
    process.kill();
    process.waitForFinished(10000);
    EXPECT_EQ(storedIn(company), 99);
    // The killed program may have taken the day's backup before it died: the next start is not to
    // ask about a second one.
    db::Query(folder.rootDatabase(), QStringLiteral("UPDATE g_ayar SET OTOMATIKYEDEKLEME_AKTIF = 0")).exec();

    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Bilgi"), .text = kReport});
    app::Program program(folder.programFolder());
    ASSERT_EQ(program.mainForm().runStartup(), core::ShowEnd::Completed);
    EXPECT_EQ(storedIn(company), 10);
}
