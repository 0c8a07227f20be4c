#include "accounts/balance_check.h"

#include <vector>

#include "accounts/account_flags.h"
#include "accounts/balance_recompute.h"
#include "accounts/store.h"
#include "db/query.h"
#include "db/transaction.h"
#include "ui/progress.h"

namespace accounts {

namespace {

// The pairs whose movement sums and balance row disagree, in both directions: movements without
// a row (when they hold an amount), rows whose movement sums are not those of the movements.
// Sums of doubles added in another order differ in their last digits only.
const char* const kFaultsSql =
    "WITH m AS (SELECT CARINO, H_PARABIRIMI AS S, "
    "TOTAL(CASE WHEN TUTAR_TUR = 1 THEN H_TUTAR END) AS D, "
    "TOTAL(CASE WHEN TUTAR_TUR = 1 THEN NULL ELSE H_TUTAR END) AS C "
    "FROM c_hrkt WHERE H_PARABIRIMI IS NOT NULL GROUP BY CARINO, H_PARABIRIMI), "
    "b AS (SELECT CARINO, PARASIMGE AS S, TOTAL(HAREKET_BORC) AS D, TOTAL(HAREKET_ALACAK) AS C, COUNT(*) AS N "
    "FROM bakiye WHERE PARASIMGE IS NOT NULL GROUP BY CARINO, PARASIMGE) "
    "SELECT x.CARINO, x.S, cari.CARIKODU, cari.TICARIUNVANI, cari.ADI, cari.SOYADI FROM ("
    "SELECT m.CARINO, m.S FROM m LEFT JOIN b ON b.CARINO = m.CARINO AND b.S = m.S "
    "WHERE (b.N IS NULL AND (m.D <> 0 OR m.C <> 0)) "
    "OR (b.N = 1 AND (abs(m.D - b.D) > 1e-6 * max(1.0, abs(m.D)) OR abs(m.C - b.C) > 1e-6 * max(1.0, abs(m.C)))) "
    "UNION SELECT b.CARINO, b.S FROM b LEFT JOIN m ON m.CARINO = b.CARINO AND m.S = b.S "
    "WHERE m.CARINO IS NULL AND b.N = 1 AND (b.D <> 0 OR b.C <> 0)) AS x "
    "JOIN cari ON cari.AUTO_CARINO = x.CARINO ORDER BY x.CARINO, x.S";

struct Fault {
    double carino = 0;
    QString symbol;
    QString line;
};

std::vector<Fault> faults()
{
    // One statement: the movements' sums come from the index (CARINO, H_PARABIRIMI, TUTAR_TUR,
    // H_TUTAR) alone, read once in its order, and meet the balance rows in the same pass.
    ui::ProgressRun progress(QStringLiteral("Cari Bakiyeleri Hareketlerle Karşılaştırılıyor.."), 1);
    db::Query q(companyDatabase(), QString::fromLatin1(kFaultsSql));
    q.open();
    std::vector<Fault> list;
    for (q.first(); !q.eof(); q.next()) {
        QStringList name;
        for (int i = 2; i < 6; ++i)
            if (const QString part = q.field(i).asString().trimmed(); !part.isEmpty())
                name << part;
        const QString symbol = q.field(1).asString();
        list.push_back(
            {q.field(0).asFloat(), symbol, QStringLiteral("Cari %1 (%2)").arg(name.join(QLatin1Char(' ')), symbol)});
    }
    return list;
}

} // namespace

AccountBalanceReport findAccountBalanceFaults()
{
    AccountBalanceReport report;
    for (const Fault& f : faults()) {
        ++report.recomputed;
        report.lines << f.line;
    }
    return report;
}

AccountBalanceReport repairAccountBalances()
{
    AccountBalanceReport report;
    platform::FlagGuard quiet(bakiye_onarimi_suruyor);
    db::Transaction transaction(companyDatabase());
    for (const Fault& f : faults()) {
        carinin_belirtilen_parasimgesi_hareket_bakiyesini_guncelle(f.symbol, f.carino);
        ++report.recomputed;
        report.lines << f.line;
    }
    transaction.commit();
    return report;
}

} // namespace accounts
