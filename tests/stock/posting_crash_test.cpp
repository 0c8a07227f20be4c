// A posting process killed at a random moment (SIGKILL) leaves every balance equal to the sums of
// the movements that were stored: a movement, its balance recompute, the card totals, the use
// counts, the counter and the dates are one transaction. The child is this test program itself,
// running the disabled test below on the same program folder.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <iostream>
#include <functional>
#include <random>

#include "accounts/account_flags.h"
#include "core/data/active_company.h"
#include "core/data/table_walk.h"
#include "platform/app_state.h"
#include "stock/stock_state.h"
#include "stock_test_support.h"

namespace kvtest {
namespace {

using platform::FlagGuard;

const char* const kFolderVariable = "KALVEROS_CRASH_TEST_FOLDER";
const char* const kSeedVariable = "KALVEROS_CRASH_TEST_SEED";

const stock::Variant kVariants[] = {
    {"Ana", "", "Kırmızı"}, {"Ana", "", "Mavi"}, {"Şube", "P1"}, {"Şube", "P2", "", "", "L"}};

// Stock and account movements inserted, edited (quantity, variant, direction, amount) and deleted
// through the data module as the screens do, without end: the parent kills the process.
void postForever(core::TData& d, unsigned seed)
{
    db::WritePermit mayDelete(d.s_hrkt(), db::Write::Delete);
    db::WritePermit mayWriteAccount(d.c_hrkt(), {db::Write::Insert, db::Write::Edit, db::Write::Delete});
    std::mt19937 random(seed);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // One operation on the movements of a random master row: 0 insert, 1 edit, 2 delete.
    auto operate = [&](db::Table& master, db::Table& detail, int op, const std::function<void(db::Table&)>& fill) {
        master.first();
        master.moveBy(pick(master.recordCount()));
        const bool change = op > 0 && !detail.isEmpty();
        if (change) {
            detail.first();
            detail.moveBy(pick(detail.recordCount()));
        }
        if (op == 2 && change) {
            detail.remove(db::DeleteQuestion::None);
            return;
        }
        if (change)
            detail.edit();
        else
            detail.append();
        fill(detail);
        detail.post();
    };
    const auto stockMovement = [&](db::Table& t) {
        t.fieldByName("TUTAR_TUR").setAsBoolean(pick(3) == 0);
        t.fieldByName("MIKTAR").setAsFloat(1 + pick(9));
        t.fieldByName("KPB_FIYATI").setAsFloat(pick(100) / 4.0);
        stock::writeVariant(t, kVariants[pick(4)]);
    };
    const auto accountMovement = [&](db::Table& t) {
        t.fieldByName("TUTAR_TUR").setAsBoolean(pick(2) == 0);
        t.fieldByName("ISLEM").setAsBoolean(true);
        t.fieldByName("HESAP").setAsBoolean(false);
        t.fieldByName("KPB_TUTAR").setAsFloat(1 + pick(1000) / 8.0);
    };
    bool told = false;
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        const int op = pick(6);
        if (op < 3)
            operate(d.stok(), d.s_hrkt(), op, stockMovement);
        else
            operate(d.cari(), d.c_hrkt(), op - 3, accountMovement);
        if (!told) {
            std::cout << "posting" << std::endl;
            told = true;
        }
    }
}

// The child: opens the program folder the parent made and posts until it is killed.
TEST(PostingCrashChild, DISABLED_PostsUntilKilled)
{
    const QString folder = qEnvironmentVariable(kFolderVariable);
    ASSERT_FALSE(folder.isEmpty());
    core::setProgramFolders(core::ProgramFolders::forProgramFolder(folder));
    core::DataModules modules;
    core::TData& d = modules.data();
    const db::Database root = db::Database::open(core::programFolders().data_klasoru);
    for (db::Table* table : {&d.aktif(), &d.isyeri()}) {
        table->setDatabase(root);
        table->open();
    }
    core::locateActiveCompany(d);
    core::tablolari_isyerine_gore_ac(d, modules.data2());
    postForever(d, qEnvironmentVariableIntValue(kSeedVariable));
}

class PostingCrash : public StockTest {
protected:
    PostingCrash()
    {
        db::Query own(database(), "UPDATE i_ayar SET KPBSIMGE = 'TL'");
        own.exec();
        data().i_ayar().refresh();
        for (const char* name : {"Vida", "Somun", "Pul"})
            makeCard(name);
        db::WritePermit mayAdd(data().c_hrkt(), db::Write::Insert);
        for (const char* title : {"Alıcı A.Ş.", "Satıcı Ltd."}) {
            data().cari().append();
            data().cari().fieldByName("TICARIUNVANI").setAsString(title);
            data().cari().post();
        }
    }

    // Rows whose stored balance is not the sum of the stored movements (plain SQL, independent of
    // the rules): variant rows, variants without a row, card totals, account balance rows.
    int disagreements()
    {
        const char* checks[] = {
            "SELECT COUNT(*) FROM sh_bky b WHERE "
            "abs(COALESCE(b.TOPGIREN, 0) - (SELECT TOTAL(MIKTAR) FROM s_hrkt m WHERE m.STOKNO = b.STOKNO "
            "AND m.DEPONO IS b.DEPONO AND m.PARTINO IS b.PARTINO AND m.RENK IS b.RENK AND m.RENKKODU IS b.RENKKODU "
            "AND m.BEDENNO IS b.BEDENNO AND COALESCE(m.TUTAR_TUR, 0) = 0)) > 1e-6 OR "
            "abs(COALESCE(b.TOPCIKAN, 0) - (SELECT TOTAL(MIKTAR) FROM s_hrkt m WHERE m.STOKNO = b.STOKNO "
            "AND m.DEPONO IS b.DEPONO AND m.PARTINO IS b.PARTINO AND m.RENK IS b.RENK AND m.RENKKODU IS b.RENKKODU "
            "AND m.BEDENNO IS b.BEDENNO AND m.TUTAR_TUR = 1)) > 1e-6",
            "SELECT COUNT(*) FROM (SELECT DISTINCT STOKNO, DEPONO, PARTINO, RENK, RENKKODU, BEDENNO FROM s_hrkt) m "
            "WHERE NOT EXISTS (SELECT 1 FROM sh_bky b WHERE m.STOKNO = b.STOKNO AND m.DEPONO IS b.DEPONO "
            "AND m.PARTINO IS b.PARTINO AND m.RENK IS b.RENK AND m.RENKKODU IS b.RENKKODU AND m.BEDENNO IS b.BEDENNO)",
            "SELECT COUNT(*) FROM stok s WHERE "
            "abs(COALESCE(s.HRKT_GIREN, 0) - (SELECT TOTAL(TOPGIREN) FROM sh_bky b WHERE b.STOKNO = s.AUTO_STOKNO)) > "
            "1e-6 "
            "OR abs(COALESCE(s.HRKT_CIKAN, 0) - (SELECT TOTAL(TOPCIKAN) FROM sh_bky b WHERE b.STOKNO = s.AUTO_STOKNO)) "
            "> 1e-6",
            "SELECT COUNT(*) FROM bakiye b WHERE "
            "abs(COALESCE(b.HAREKET_BORC, 0) - (SELECT TOTAL(H_TUTAR) FROM c_hrkt m WHERE m.CARINO = b.CARINO "
            "AND m.H_PARABIRIMI = b.PARASIMGE AND m.TUTAR_TUR = 1)) > 1e-6 OR "
            "abs(COALESCE(b.HAREKET_ALACAK, 0) - (SELECT TOTAL(H_TUTAR) FROM c_hrkt m WHERE m.CARINO = b.CARINO "
            "AND m.H_PARABIRIMI = b.PARASIMGE AND COALESCE(m.TUTAR_TUR, 0) = 0)) > 1e-6",
        };
        int total = 0;
        for (const char* sql : checks)
            total += int(scalar(QString::fromLatin1(sql)));
        return total;
    }
};

TEST_F(PostingCrash, BalancesEqualTheirMovementsAfterAKillWhilePosting)
{
    std::mt19937 random(20261214);
    constexpr int kKills = 6;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE(round);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kFolderVariable), program.programFolder());
        env.insert(QString::fromLatin1(kSeedVariable), QString::number(random()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=PostingCrashChild.DISABLED_PostsUntilKilled"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(child.waitForStarted(10000));
        QByteArray out;
        const QDeadlineTimer ready(30000);
        while (!out.contains("posting") && !ready.hasExpired() && child.state() == QProcess::Running) {
            child.waitForReadyRead(200);
            out += child.readAllStandardOutput();
        }
        ASSERT_TRUE(out.contains("posting")) << out.toStdString() << child.readAllStandardError().toStdString();
        QThread::msleep(50 + random() % 400);
        child.kill(); // SIGKILL: no destructor, no rollback of our own
        ASSERT_TRUE(child.waitForFinished(10000));
        EXPECT_EQ(disagreements(), 0);
    }
    EXPECT_GT(scalar("SELECT COUNT(*) FROM s_hrkt"), 0);
    EXPECT_GT(scalar("SELECT COUNT(*) FROM c_hrkt"), 0);
}

} // namespace
} // namespace kvtest
