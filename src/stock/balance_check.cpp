#include "stock/balance_check.h"

#include <QHash>
#include <cmath>
#include <vector>

#include "core/data/data_modules.h"
#include "db/query.h"
#include "db/transaction.h"
#include "stock/recompute.h"
#include "stock/stock_state.h"
#include "stock/variant.h"

namespace stock {

namespace {

using platform::FlagGuard;

const char* const kVariantColumns = "STOKNO, DEPONO, PARTINO, RENK, RENKKODU, BEDENNO";

// The six sums of a balance row and the movement sums they must equal.
struct SumPair {
    const char* movements;
    const char* balance;
};
const SumPair kSums[] = {
    {"TOTAL(CASE WHEN COALESCE(TUTAR_TUR, 0) <> 0 THEN MIKTAR END)", "TOTAL(TOPCIKAN)"},
    {"TOTAL(CASE WHEN COALESCE(TUTAR_TUR, 0) = 0 THEN MIKTAR END)", "TOTAL(TOPGIREN)"},
    {"TOTAL(CASE WHEN COALESCE(TUTAR_TUR, 0) <> 0 THEN BIRIM2_MIKTARI END)", "TOTAL(BIRIM2_MIKTARI_CIKAN)"},
    {"TOTAL(CASE WHEN COALESCE(TUTAR_TUR, 0) = 0 THEN BIRIM2_MIKTARI END)", "TOTAL(BIRIM2_MIKTARI_GIREN)"},
    {"TOTAL(CASE WHEN COALESCE(TUTAR_TUR, 0) <> 0 THEN KPB_TUTARI END)", "TOTAL(KPB_TOPCIKISTUTARI)"},
    {"TOTAL(CASE WHEN COALESCE(TUTAR_TUR, 0) = 0 THEN KPB_TUTARI END)", "TOTAL(KPB_TOPGIRISTUTARI)"},
};

// Sums of doubles added in another order differ in their last digits; a real disagreement is
// larger than this share of the value.
QString differs(const QString& a, const QString& b)
{
    return QStringLiteral("abs(%1 - %2) > 1e-6 * max(1.0, abs(%1))").arg(a, b);
}

bool differs(double a, double b)
{
    return std::abs(a - b) > 1e-6 * std::max(1.0, std::abs(a));
}

// One statement: the variants whose movements and balance rows disagree, in both directions
// (movements without a row, rows without movements that still hold sums, duplicate rows, a
// remaining quantity that is not carried-over + in − out). Only variants of existing cards.
QString variantFaultsSql()
{
    const QString columns = QLatin1String(kVariantColumns);
    QStringList movementSums, balanceSums, mismatch, leftover;
    for (std::size_t i = 0; i < std::size(kSums); ++i) {
        const QString name = QStringLiteral("S%1").arg(i);
        movementSums << QLatin1String(kSums[i].movements) + QStringLiteral(" AS ") + name;
        balanceSums << QLatin1String(kSums[i].balance) + QStringLiteral(" AS ") + name;
        mismatch << differs(QStringLiteral("m.") + name, QStringLiteral("b.") + name);
        leftover << QStringLiteral("b.%1 <> 0").arg(name);
    }
    QStringList join;
    for (const QString& column : columns.split(QStringLiteral(", ")))
        join << QStringLiteral("b.%1 IS m.%1").arg(column);
    const QString on = join.join(QStringLiteral(" AND "));
    auto qualified = [&](const QString& alias) {
        QStringList list;
        for (const QString& column : columns.split(QStringLiteral(", ")))
            list << alias + QLatin1Char('.') + column;
        return list.join(QStringLiteral(", "));
    };
    return QStringLiteral(
               "WITH m AS (SELECT %1, %2 FROM s_hrkt GROUP BY %1), "
               "b AS (SELECT %1, COUNT(*) AS N, %3, MAX(abs(COALESCE(KALAN_MIKTAR, 0) - (COALESCE(DEV_MIKTAR, 0) "
               "+ COALESCE(TOPGIREN, 0) - COALESCE(TOPCIKAN, 0)))) AS K FROM sh_bky GROUP BY %1) "
               "SELECT x.*, stok.STOKKODU, stok.CINSI FROM ("
               "SELECT %4 FROM m LEFT JOIN b ON %5 WHERE b.N IS NULL OR b.N > 1 OR b.K > 1e-6 OR %6 "
               "UNION SELECT %7 FROM b LEFT JOIN m ON %5 WHERE m.STOKNO IS NULL "
               "AND (b.N > 1 OR b.K > 1e-6 OR %8)) AS x "
               "JOIN stok ON stok.AUTO_STOKNO = x.STOKNO ORDER BY x.STOKNO, x.DEPONO, x.PARTINO, x.RENK, x.RENKKODU, "
               "x.BEDENNO")
        .arg(columns, movementSums.join(QStringLiteral(", ")), balanceSums.join(QStringLiteral(", ")),
             qualified(QStringLiteral("m")), on, mismatch.join(QStringLiteral(" OR ")), qualified(QStringLiteral("b")),
             leftover.join(QStringLiteral(" OR ")));
}

struct VariantFault {
    double stockNo = 0;
    Variant variant;
    QString line;
};

QString describe(const QString& code, const QString& name, const Variant* variant)
{
    QString text = QStringLiteral("Stok %1 %2").arg(code, name).trimmed();
    if (variant) {
        QStringList texts;
        for (const QString& t : {variant->depono, variant->partino, variant->renk, variant->renkkodu, variant->bedenno})
            texts << t;
        while (!texts.isEmpty() && texts.last().isEmpty())
            texts.removeLast();
        if (!texts.isEmpty())
            text += QStringLiteral(" (") + texts.join(QStringLiteral(" / ")) + QLatin1Char(')');
    }
    return text;
}

std::vector<VariantFault> variantFaults(const db::Database& database)
{
    db::Query q(database, variantFaultsSql());
    q.open();
    std::vector<VariantFault> faults;
    for (q.first(); !q.eof(); q.next()) {
        VariantFault f;
        f.stockNo = q.fieldByName("STOKNO").asFloat();
        f.variant = variantOf(q);
        f.line = describe(q.fieldByName("STOKKODU").asString(), q.fieldByName("CINSI").asString(), &f.variant);
        faults.push_back(f);
    }
    return faults;
}

struct CardFault {
    double stockNo = 0;
    Variant anyVariant; // a variant of the card, whose recompute rewrites the card totals
    QString line;
};

// Cards whose totals are not the sums over their non-scrap balance rows (or whose remaining
// quantity is not carried-over + in − out). The scrap test is the program's own, so the rows are
// summed per depot in SQL and the depots sorted here.
std::vector<CardFault> cardFaults(const db::Database& database)
{
    struct Totals {
        double v[6] = {0, 0, 0, 0, 0, 0};
        Variant variant;
        bool hasRow = false;
    };
    QHash<double, Totals> totals;
    {
        db::Query q(database,
                    QStringLiteral(
                        "SELECT STOKNO, DEPONO, PARTINO, RENK, RENKKODU, BEDENNO, TOTAL(TOPGIREN), "
                        "TOTAL(TOPCIKAN), TOTAL(DEV_MIKTAR), TOTAL(BIRIM2_MIKTARI_GIREN), "
                        "TOTAL(BIRIM2_MIKTARI_CIKAN), TOTAL(BIRIM2_DEV_MIKTAR) FROM sh_bky GROUP BY STOKNO, DEPONO"));
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            Totals& t = totals[q.field(0).asFloat()];
            if (!t.hasRow) {
                t.variant = variantOf(q);
                t.hasRow = true;
            }
            if (fire_deposu_mu(q.field(1).asString()))
                continue;
            for (int i = 0; i < 6; ++i)
                t.v[i] += q.field(6 + i).asFloat();
        }
    }
    db::Query cards(database,
                    QStringLiteral("SELECT AUTO_STOKNO, STOKKODU, CINSI, HRKT_GIREN, HRKT_CIKAN, DEV_MIKTAR, "
                                   "BIRIM2_HRKT_GIREN, BIRIM2_HRKT_CIKAN, BIRIM2_DEV_MIKTAR, KALAN_MIKTAR "
                                   "FROM stok ORDER BY AUTO_STOKNO"));
    cards.open();
    std::vector<CardFault> faults;
    for (cards.first(); !cards.eof(); cards.next()) {
        const double stockNo = cards.field(0).asFloat();
        const Totals t = totals.value(stockNo);
        bool wrong = false;
        for (int i = 0; i < 6; ++i)
            wrong = wrong || differs(t.v[i], cards.field(3 + i).asFloat());
        const double remaining = cards.field(5).asFloat() + cards.field(3).asFloat() - cards.field(4).asFloat();
        wrong = wrong || differs(remaining, cards.field(9).asFloat());
        if (wrong)
            faults.push_back(
                {stockNo, t.variant, describe(cards.field(1).asString(), cards.field(2).asString(), nullptr)});
    }
    return faults;
}

} // namespace

BalanceCheckReport findStockBalanceFaults(core::TData& data)
{
    const db::Database database = data.s_hrkt().database();
    BalanceCheckReport report;
    for (const VariantFault& f : variantFaults(database)) {
        ++report.variantsRecomputed;
        report.lines << f.line;
    }
    for (const CardFault& f : cardFaults(database)) {
        ++report.cardsRecomputed;
        report.lines << f.line;
    }
    return report;
}

BalanceCheckReport repairStockBalances(core::TData& data)
{
    const db::Database database = data.s_hrkt().database();
    BalanceCheckReport report;
    FlagGuard quiet(bakiye_onarimi_suruyor);
    db::Transaction transaction(database);
    for (const VariantFault& f : variantFaults(database)) {
        recomputeVariant(data, f.stockNo, f.variant);
        ++report.variantsRecomputed;
        report.lines << f.line;
    }
    // Cards whose variant rows were all right but whose totals are not (recomputing any of its
    // variants rewrites the totals).
    for (const CardFault& f : cardFaults(database)) {
        recomputeVariant(data, f.stockNo, f.anyVariant);
        ++report.cardsRecomputed;
        report.lines << f.line;
    }
    transaction.commit();
    return report;
}

} // namespace stock
