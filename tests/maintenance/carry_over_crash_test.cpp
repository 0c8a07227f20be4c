// A carry-over killed at a random moment (SIGKILL) leaves, once the next start has settled the data
// root, either no new company and the old one as it was, or the whole new company with its row,
// named active. The child is this test program itself, running the disabled test below on the
// parent's program folder.

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <random>
#include <sqlite3.h>

#include "../support/program_folder_fixture.h"
#include "db/query.h"
#include "db/row_walk.h"
#include "maintenance/yearend/carry_over_company.h"
#include "maintenance/yearend/interrupted_carry_over.h"

namespace {

const char* const kRootVariable = "KALVEROS_CARRY_OVER_ROOT";
const char* const kSeedVariable = "KALVEROS_CARRY_OVER_SEED";
const char* const kStopVariable = "KALVEROS_CARRY_OVER_STOP_AT"; // a step where the child waits to be killed

const maintenance::CarryOverOptions kOptions{
    .criteria = {.keepChequesAndBonds = true, .keepInstalments = false},
    .currency = maintenance::OwnCurrencyChange{QStringLiteral("YTL"), QStringLiteral("Ykr"), 0.001}};

maintenance::NewCompanyRequest request(const QString& root)
{
    return {root, QStringLiteral("FIRMA1"), QStringLiteral("F2027"), QStringLiteral("Yeni Dönem")};
}

// The child: one carry-over, slowed a little at random between its steps, or stopped at one step.
TEST(CarryOverCrashChild, DISABLED_CarriesOver)
{
    const QString root = qEnvironmentVariable(kRootVariable);
    ASSERT_FALSE(root.isEmpty());
    const QByteArray stopAt = qgetenv(kStopVariable);
    std::mt19937 random(qEnvironmentVariableIntValue(kSeedVariable));
    std::cout << "start" << std::endl;
    maintenance::carryOver(request(root), kOptions, [&](const char* step) {
        if (stopAt == step) {
            std::cout << "stopped" << std::endl;
            QThread::sleep(30);
        }
        QThread::msleep(random() % 15);
    });
    std::cout << "done" << std::endl;
}

// Every user table of a database, row by row in key order.
QByteArray contentDigest(const db::Database& d)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QStringList tables;
    db::walkRows(d,
                 QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                                "ORDER BY name"),
                 {}, [&tables](const db::RowReader& r) { tables << r.text(0); });
    sqlite3* handle = d.handle();
    for (const QString& table : tables) {
        hash.addData(table.toUtf8());
        sqlite3_stmt* s = nullptr;
        const QByteArray sql = QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table).toUtf8();
        if (sqlite3_prepare_v2(handle, sql.constData(), -1, &s, nullptr) != SQLITE_OK)
            return "unreadable";
        while (sqlite3_step(s) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(s); ++i) {
                const unsigned char* text = sqlite3_column_text(s, i);
                hash.addData(text ? QByteArrayView(reinterpret_cast<const char*>(text)) : QByteArrayView("\x01"));
                hash.addData("|");
            }
        sqlite3_finalize(s);
    }
    return hash.result();
}

struct CarryOverCrash : ::testing::Test {
    kvtest::ProgramFolderFixture program;

    void run(const db::Database& d, const QString& sql)
    {
        db::Query q(d, sql);
        q.exec();
    }
    QString text(const QString& sql)
    {
        QString out = QStringLiteral("<yok>");
        db::walkRows(program.rootDatabase(), sql, {}, [&out](const db::RowReader& r) { out = r.text(0); });
        return out;
    }
    QStringList rootEntries()
    {
        QStringList out;
        for (const QString& name :
             QDir(program.dataRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
            if (!name.startsWith(QLatin1String(db::Database::kFileName)))
                out << name;
        return out;
    }

    // A company with enough rows that the carry-over takes a moment: accounts with movements in two
    // currencies (cheques among them), stock cards with variants and movements, invoices.
    void fillOldCompany()
    {
        const db::Database d = program.companyDatabase();
        const QString n = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
        run(d, QStringLiteral("UPDATE i_ayar SET KPBSIMGE = 'TL', ALPHA5 = 'Kr'"));
        run(d, n.arg(400) + QStringLiteral("INSERT INTO cari (AUTO_CARINO, ADI) SELECT i, 'Cari ' || i FROM n"));
        run(d, n.arg(400)
                   + QStringLiteral("INSERT INTO bakiye (CARINO, PARASIMGE, HAREKET_BORC, HAREKET_ALACAK, TOPLAM_BORC, "
                                    "TOPLAM_ALACAK) SELECT i, 'TL', i * 3, i, i * 3, i FROM n "
                                    "UNION ALL SELECT i, 'USD', i, i * 2, i, i * 2 FROM n"));
        run(d, n.arg(30000)
                   + QStringLiteral("INSERT INTO c_hrkt (CARINO, H_PARABIRIMI, H_TUTAR, TUTAR_TUR, ISL_TUR, KPB_TUTAR) "
                                    "SELECT i % 400 + 1, CASE WHEN i % 3 = 0 THEN 'USD' ELSE 'TL' END, i % 97, i % 2, "
                                    "CASE i % 10 WHEN 0 THEN 'Çek' WHEN 1 THEN 'Senet' ELSE 'Nakit' END, i % 97 FROM n"));
        run(d, n.arg(5000)
                   + QStringLiteral("INSERT INTO stok (AUTO_STOKNO, CINSI, KALAN_MIKTAR, HRKT_GIREN, KPB_ALIS) "
                                    "SELECT i, 'Ürün ' || i, i % 7, i % 7, i FROM n"));
        run(d, n.arg(10000)
                   + QStringLiteral("INSERT INTO sh_bky (STOKNO, RENK, KALAN_MIKTAR, TOPGIREN, KPB_TOPGIRISTUTARI) "
                                    "SELECT i % 5000 + 1, 'R' || (i % 2), i % 5, i % 5, i FROM n"));
        run(d, n.arg(30000)
                   + QStringLiteral("INSERT INTO s_hrkt (STOKNO, RENK, MIKTAR, KPB_TUTARI) "
                                    "SELECT i % 5000 + 1, 'R' || (i % 2), 1, i FROM n"));
        run(d, n.arg(3000) + QStringLiteral("INSERT INTO fatura (FAT_NO) SELECT 'F' || i FROM n"));
        run(d, n.arg(9000) + QStringLiteral("INSERT INTO f_hrkt (FATNO) SELECT i % 3000 + 1 FROM n"));
    }

    // Runs the child; `kill` decides when to kill it once it has started (false: let it finish).
    // Returns the milliseconds from its start to its end.
    qint64 runChild(unsigned seed, const char* stopAt, const std::function<bool(QProcess&)>& kill)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kRootVariable), program.dataRoot());
        env.insert(QString::fromLatin1(kSeedVariable), QString::number(seed));
        env.insert(QString::fromLatin1(kStopVariable), QString::fromLatin1(stopAt));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=CarryOverCrashChild.DISABLED_CarriesOver"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        EXPECT_TRUE(child.waitForStarted(10000));
        QByteArray out;
        const QDeadlineTimer ready(30000);
        while (!out.contains("start") && !ready.hasExpired() && child.state() == QProcess::Running) {
            child.waitForReadyRead(50);
            out += child.readAllStandardOutput();
        }
        EXPECT_TRUE(out.contains("start")) << child.readAllStandardError().toStdString();
        QElapsedTimer clock;
        clock.start();
        if (kill(child))
            child.kill(); // SIGKILL: no destructor, no rollback of our own
        EXPECT_TRUE(child.waitForFinished(60000));
        return clock.elapsed();
    }

    // After a finished run: the new company removed and the old one active again, as before it.
    void undoNewCompany()
    {
        qint64 key = 0;
        db::walkRows(program.rootDatabase(), QStringLiteral("SELECT AUTO_ISYERINO FROM isyeri WHERE KODU = 'F2027'"), {},
                     [&key](const db::RowReader& r) { key = r.integer(0); });
        maintenance::removeCarryOverCompany(program.dataRoot(), QStringLiteral("F2027"), key);
        run(program.rootDatabase(), QStringLiteral("UPDATE isyeri SET ALPHA5 = NULL WHERE KODU = 'FIRMA1'"));
        run(program.rootDatabase(), QStringLiteral("UPDATE aktif SET (AKTIFISYERINO, KODU) = (SELECT AUTO_ISYERINO, "
                                                   "KODU FROM isyeri WHERE KODU = 'FIRMA1')"));
    }
};

} // namespace

TEST_F(CarryOverCrash, AKilledCarryOverLeavesTheOldCompanyOrTheWholeNewOne)
{
    fillOldCompany();
    const QByteArray oldDigest = contentDigest(program.companyDatabase());
    const QStringList entriesBefore = rootEntries();
    const QString newFolder = QDir(program.dataRoot()).filePath(QStringLiteral("F2027"));

    // An uninterrupted run: how long it takes and what the whole new company holds.
    const qint64 duration = runChild(1, "", [](QProcess&) { return false; });
    ASSERT_TRUE(QFileInfo(newFolder).isDir());
    const QByteArray wholeDigest = contentDigest(db::Database::open(newFolder));
    undoNewCompany();
    ASSERT_EQ(rootEntries(), entriesBefore);

    std::mt19937 random(20261216);
    constexpr int kTrials = 24;
    int absent = 0, whole = 0;
    const QDeadlineTimer budget(150000);
    for (int trial = 0; trial < kTrials && !budget.hasExpired(); ++trial) {
        SCOPED_TRACE(trial);
        // Kill moments spread over the whole run and a little past it; every sixth trial is killed
        // where the row is written and the folder has not taken its name yet.
        const bool atCommit = trial % 6 == 5;
        const qint64 delay = duration * 13 / 10 * (trial * 100 + qint64(random() % 100)) / (kTrials * 100);
        runChild(random(), atCommit ? "committed" : "", [&](QProcess& child) {
            if (!atCommit) {
                QThread::msleep(delay);
                return true;
            }
            QByteArray out;
            const QDeadlineTimer stopped(60000);
            while (!out.contains("stopped") && !stopped.hasExpired() && child.state() == QProcess::Running) {
                child.waitForReadyRead(50);
                out += child.readAllStandardOutput();
            }
            EXPECT_TRUE(out.contains("stopped"));
            return true;
        });

        // The next start.
        maintenance::settleInterruptedCarryOvers(program.dataRoot());

        EXPECT_EQ(contentDigest(program.companyDatabase()), oldDigest) << "the old company is only read";
        const QString active = text(QStringLiteral("SELECT KODU FROM aktif"));
        const QString marker = text(QStringLiteral("SELECT COALESCE(ALPHA5, '') FROM isyeri WHERE KODU = 'FIRMA1'"));
        const QString rows = text(QStringLiteral("SELECT COUNT(*) FROM isyeri WHERE KODU = 'F2027'"));
        if (rows == QLatin1String("0")) {
            ++absent;
            EXPECT_FALSE(atCommit);
            EXPECT_EQ(rootEntries(), entriesBefore) << "no folder and no staging folder";
            EXPECT_EQ(active, QStringLiteral("FIRMA1"));
            EXPECT_EQ(marker, QString());
            continue;
        }
        ++whole;
        EXPECT_EQ(rows, QStringLiteral("1"));
        EXPECT_EQ(active, QStringLiteral("F2027"));
        EXPECT_EQ(text(QStringLiteral("SELECT AKTIFISYERINO = (SELECT AUTO_ISYERINO FROM isyeri WHERE KODU = 'F2027') "
                                      "FROM aktif")),
                  QStringLiteral("1"));
        EXPECT_EQ(marker, QString::fromUtf8(maintenance::kCarryOverMarker));
        QStringList expected = entriesBefore + QStringList{QStringLiteral("F2027")};
        QStringList entries = rootEntries();
        expected.sort();
        entries.sort();
        EXPECT_EQ(entries, expected);
        ASSERT_TRUE(QFileInfo(newFolder).isDir());
        EXPECT_EQ(contentDigest(db::Database::open(newFolder)), wholeDigest);
        undoNewCompany();
    }
    EXPECT_GE(absent + whole, 12) << "trials run within the time";
    EXPECT_GT(absent, 0);
    EXPECT_GT(whole, 0);
    std::cout << "carry-over of " << duration << " ms killed " << absent + whole << " times: " << absent
              << " without a new company, " << whole << " with the whole new company" << std::endl;
}
