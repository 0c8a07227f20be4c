// A process killed at a random moment (SIGKILL) while it saves, changes and deletes productions
// leaves every production whole or absent: its part rows, its movements and its totals agree, no
// row or movement outlives its production, and every balance equals its movements. The child is
// this test program itself, running the disabled test below on the same program folder.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <iostream>
#include <random>

#include "core/data/active_company.h"
#include "core/data/table_groups.h"
#include "core/data/table_walk.h"
#include "core/settings/state_words.h"
#include "core/settings/state_words_global.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/write_permit.h"
#include "platform/app_state.h"
#include "production/engine.h"
#include "production/production_flags.h"
#include "platform/scoped_value.h"
#include "production/rule_context.h"
#include "production_fixture.h"

namespace kvtest {
namespace {

using platform::FlagGuard;

const char* const kFolderVariable = "KALVEROS_PRODUCTION_CRASH_FOLDER";
const char* const kSeedVariable = "KALVEROS_PRODUCTION_CRASH_SEED";

std::vector<double> keys(core::TData& d, const char* sql)
{
    db::Query q(d.stok().database(), QString::fromLatin1(sql));
    q.open();
    std::vector<double> out;
    for (q.first(); !q.eof(); q.next())
        out.push_back(q.field(0).asFloat());
    return out;
}

// Productions saved, changed and deleted through the rules and the engine, without end: the
// parent kills the process.
void produceForever(core::TData& d, unsigned seed)
{
    const platform::ScopedValue<bool> screen(production::ruleContext().productionScreen, true);
    std::mt19937 random(seed);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const std::vector<double> cards = keys(d, "SELECT AUTO_STOKNO FROM stok ORDER BY AUTO_STOKNO");
    const std::vector<double> accounts = keys(d, "SELECT AUTO_CARINO FROM cari ORDER BY AUTO_CARINO");
    const QString words[] = {QStringLiteral("Tamamlandı"), QStringLiteral("Sipariş")};
    db::Table& h = d.u_tmp();
    db::Table& rows = d.uh_tmp();
    bool told = false;
    int done = 0;
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        const std::vector<double> saved = keys(d, "SELECT AUTO_URNO FROM uretim");
        const int op = saved.empty() ? 0 : pick(4);
        try {
            if (op == 3) {
                d.uretim().locate(QStringLiteral("AUTO_URNO"), {saved[std::size_t(pick(int(saved.size())))]});
                db::WritePermit mayDelete(d.uretim(), db::Write::Delete);
                d.uretim().remove(db::DeleteQuestion::None);
            } else {
                try {
                    if (op == 0) {
                        askProduction(d, documents::DocumentMode::New);
                    } else {
                        d.uretim().locate(QStringLiteral("AUTO_URNO"), {saved[std::size_t(pick(int(saved.size())))]});
                        askProduction(d, documents::DocumentMode::Edit);
                    }
                } catch (const db::Abort&) {
                    // a refused right
                }
                if (op == 0) {
                    production::uretilecek_stogu_ata(d, cards[std::size_t(pick(int(cards.size())))]);
                    production::fasoncuyu_uretime_ata(d, accounts[std::size_t(pick(int(accounts.size())))]);
                    h.fieldByName(QStringLiteral("KPB_ISCILIK_FIYAT")).setAsFloat(pick(5));
                }
                h.fieldByName(QStringLiteral("UR_STOKMIKTARI")).setAsFloat(5 + pick(10));
                h.fieldByName(QStringLiteral("UR_STOKFIRESI")).setAsFloat(pick(3));
                h.fieldByName(QStringLiteral("HESAP")).setAsString(words[pick(2)]);
                for (int i = 0, n = 1 + pick(4); i < n; ++i) {
                    production::stogu_uretime_ekle(d, cards[std::size_t(pick(int(cards.size())))]);
                    rows.fieldByName(QStringLiteral("MIKTAR")).setAsFloat(1 + pick(6));
                    rows.fieldByName(QStringLiteral("KPB_FIYATI")).setAsFloat(pick(80) / 4.0);
                    rows.post();
                }
                saveProductionBuffers(d);
            }
        } catch (const db::Abort&) {
            if (production::productionInBuffers(d))
                cancelProductionBuffers(d);
        }
        // Told after some work is done, so that a kill on a slow machine still finds productions
        // of both kinds behind it.
        if (!told && ++done >= 10) {
            std::cout << "producing" << std::endl;
            told = true;
        }
    }
}

// The child: opens the program folder the parent made and produces until it is killed.
TEST(ProductionCrashChild, DISABLED_ProducesUntilKilled)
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
    core::modul_tablolarini_ac(d, QString::fromUtf8(core::kGroupProduction));
    core::setHesapKelimeleri(core::defaultStateWords());
    produceForever(d, unsigned(qEnvironmentVariableIntValue(kSeedVariable)));
}

class ProductionCrash : public ProductionTest {
protected:
    ProductionCrash()
    {
        for (const char* name : {"Masa", "Ayak", "Tabla", "Vida"})
            addCard(QString::fromUtf8(name));
        addAccount(QStringLiteral("Atölye Usta"));
        addAccount(QStringLiteral("Yan Atölye"));
    }

    // Productions that are not whole, and rows or movements without their production.
    int brokenProductions()
    {
        const char* checks[] = {
            // part rows and movements without their production or row
            "SELECT COUNT(*) FROM u_hrkt r WHERE NOT EXISTS (SELECT 1 FROM uretim u WHERE u.AUTO_URNO = r.URNO)",
            "SELECT COUNT(*) FROM s_hrkt m WHERE m.ISLENDIGI_YER = 'U' AND NOT EXISTS "
            "(SELECT 1 FROM uretim u WHERE u.AUTO_URNO = m.FAT_HAREKETIYSE_AUTO_FHNO)",
            "SELECT COUNT(*) FROM c_hrkt m WHERE m.ISLENDIGI_YER = 'U' AND NOT EXISTS "
            "(SELECT 1 FROM uretim u WHERE u.AUTO_URNO = m.FATURAYSA_AUTO_FATNO)",
            "SELECT COUNT(*) FROM s_hrkt m WHERE m.ISLENDIGI_YER = 'Ü' AND NOT EXISTS "
            "(SELECT 1 FROM u_hrkt r WHERE r.AUTO_UHNO = m.FAT_HAREKETIYSE_AUTO_FHNO)",
            // a completed production has its product and every part's movement, an order none
            "SELECT COUNT(*) FROM uretim u WHERE u.HESAP = 'Tamamlandı' AND NOT EXISTS (SELECT 1 FROM s_hrkt m "
            "WHERE m.ISLENDIGI_YER = 'U' AND m.FAT_HAREKETIYSE_AUTO_FHNO = u.AUTO_URNO AND COALESCE(m.LOGICAL5, 0) = "
            "0)",
            "SELECT COUNT(*) FROM u_hrkt r JOIN uretim u ON u.AUTO_URNO = r.URNO WHERE u.HESAP = 'Tamamlandı' AND "
            "NOT EXISTS (SELECT 1 FROM s_hrkt m WHERE m.ISLENDIGI_YER = 'Ü' AND m.FAT_HAREKETIYSE_AUTO_FHNO = "
            "r.AUTO_UHNO)",
            "SELECT COUNT(*) FROM s_hrkt m JOIN uretim u ON u.AUTO_URNO = m.FAT_HAREKETIYSE_AUTO_FHNO "
            "WHERE m.ISLENDIGI_YER = 'U' AND u.HESAP = 'Sipariş'",
            // the header's cost is the sum of its rows (VAT inside, labour not in the cost)
            "SELECT COUNT(*) FROM uretim u WHERE abs(COALESCE(u.UR_KPB_GENELMALIYET, 0) - "
            "(SELECT TOTAL(r.KPB_STR_TOP) FROM u_hrkt r WHERE r.URNO = u.AUTO_URNO)) > 1e-6",
        };
        int total = 0;
        for (const char* sql : checks) {
            const int n = count(QString::fromUtf8(sql));
            EXPECT_EQ(n, 0) << sql;
            total += n;
        }
        return total;
    }
};

TEST_F(ProductionCrash, AKillWhileSavingLeavesEveryProductionWholeOrAbsent)
{
    std::mt19937 random(20261216);
    constexpr int kKills = 5;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE(round);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kFolderVariable), program.programFolder());
        env.insert(QString::fromLatin1(kSeedVariable), QString::number(random() % 100000));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=ProductionCrashChild.DISABLED_ProducesUntilKilled"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(child.waitForStarted(10000));
        QByteArray out;
        const QDeadlineTimer ready(30000);
        while (!out.contains("producing") && !ready.hasExpired() && child.state() == QProcess::Running) {
            child.waitForReadyRead(200);
            out += child.readAllStandardOutput();
        }
        ASSERT_TRUE(out.contains("producing")) << out.toStdString() << child.readAllStandardError().toStdString();
        QThread::msleep(100 + random() % 600);
        child.kill(); // SIGKILL: no destructor, no rollback of our own
        ASSERT_TRUE(child.waitForFinished(10000));
        EXPECT_EQ(brokenProductions(), 0);
        EXPECT_EQ(disagreements(), 0);
    }
    EXPECT_GT(count("SELECT COUNT(*) FROM uretim"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM s_hrkt WHERE ISLENDIGI_YER = 'Ü'"), 0);
}

} // namespace
} // namespace kvtest
