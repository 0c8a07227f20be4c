/*
 * Works out report totals over the cards a view lists and writes them through the dataset into a
 * totals table. Both table functions follow the same path: take the view's filter, let SQLite add
 * up, then empty the totals table and append the result, so each call replaces what an earlier one
 * left there. One writes a row per currency, the other a single row. cardValue holds the valuation
 * formula for one card, and the SQL of valuationTotals repeats it, so the two have to change
 * together.
 */
#include "stock/inventory_report.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

#include "db/database.h"
#include "db/query.h"
#include "db/sql_names.h"
#include "db/table.h"
#include "db/table_refill.h"
#include "stock/field_names.h"

namespace stock {

// For 10 pieces at 12 with 20 % VAT and 10 % discount, kp is 120. If the price includes VAT, the
// result is net 120 / 1.2 · 0.9 = 90 and gross 108; if not, net is 108 and gross 129.6.
CardValue cardValue(double remaining, double price, double vatPercent, double discountPercent, bool priceIncludesVat)
{
    // The cast comes before the multiplication so that the product itself is formed in long
    // double; rounding to double waits until the return.
    const long double kp = static_cast<long double>(remaining) * price;
    const long double discount = (100.0L - discountPercent) / 100.0L;
    const long double vat = (vatPercent + 100.0L) / 100.0L;
    if (priceIncludesVat)
        return {double(kp / vat * discount), double(kp * discount)};
    return {double(kp * discount), double(kp * vat * discount)};
}

void valuationTotals(db::Table& cards, db::Table& totals, const QString& ownSymbol)
{
    struct Row {
        QString symbol;
        double net = 0;
        double gross = 0;
    };
    // Stays empty when the card view is closed, which still leaves the zero row for the own
    // currency further down.
    std::vector<Row> rows;
    if (cards.isActive()) {
        // The same formulas as cardValue, in one pass over the listed cards.
        const db::SqlCondition where = cards.filterCondition();
        // Contains a question mark for the own symbol, so each query using it has to bind that
        // value at the matching position.
        const QString symbol = QStringLiteral(
            "CASE WHEN COALESCE(DOVIZFIYATLARINI_KULLAN, 0) <> 0 THEN COALESCE(DOVIZ_PARASIMGE, '') ELSE ? END");
        const QString sql =
            QStringLiteral(
                "SELECT S, TOTAL(CASE WHEN INC THEN KP / ((V + 100) / 100.0) * (100 - D) / 100.0 "
                "                     ELSE KP * (100 - D) / 100.0 END), "
                "          TOTAL(CASE WHEN INC THEN KP * (100 - D) / 100.0 "
                "                     ELSE KP * (V + 100) / 100.0 * (100 - D) / 100.0 END) "
                "FROM (SELECT %3 AS S, "
                "             COALESCE(KALAN_MIKTAR, 0) * (CASE WHEN COALESCE(DOVIZFIYATLARINI_KULLAN, 0) <> 0 "
                "                  THEN COALESCE(DOVIZ_ALIS, 0) ELSE COALESCE(KPB_ALIS, 0) END) AS KP, "
                "             COALESCE(A_KDV, 0) AS V, COALESCE(A_ISK, 0) AS D, "
                "             COALESCE(FIYATLARA_KDV_DHL_HRC, 0) <> 0 AS INC "
                "      FROM %1 WHERE %2) "
                "GROUP BY S")
                .arg(db::quotedTableName(cards), where.sql, symbol);
        db::Query q(cards.database(), sql);
        // Bound first because the symbol expression stands in the select list, ahead of the
        // filter's placeholders.
        q.addBindValue(ownSymbol);
        for (const QVariant& v : where.binds)
            q.addBindValue(v);
        q.open();
        for (q.first(); !q.eof(); q.next())
            rows.push_back({q.field(0).asString(), q.field(1).asFloat(), q.field(2).asFloat()});
        q.close();
        // The currencies in the order the list first meets them: each one's first card, in the list's order.
        if (rows.size() > 1) {
            // Grouping does not keep the list's order, so each currency's first card is looked up
            // by rowid. A single currency needs no sorting and skips this.
            QHash<qint64, QString> firstCard;
            for (const Row& r : rows) {
                db::Query first(cards.database(),
                                QStringLiteral("SELECT rowid FROM %1 WHERE (%2) AND %3 = ? ORDER BY %4 LIMIT 1")
                                    .arg(db::quotedTableName(cards), where.sql, symbol, cards.orderClause()));
                for (const QVariant& v : where.binds)
                    first.addBindValue(v);
                // Here the filter comes first in the statement, so its values precede the own
                // symbol and the currency searched for.
                first.addBindValue(ownSymbol);
                first.addBindValue(r.symbol);
                first.open();
                if (!first.eof())
                    firstCard.insert(first.field(0).asInteger(), r.symbol);
                first.close();
            }
            QStringList keys;
            for (auto it = firstCard.cbegin(); it != firstCard.cend(); ++it)
                keys << QString::number(it.key());
            // Sorts just those first cards by the list's order; reading their currencies in turn
            // gives the wanted sequence.
            db::Query order(cards.database(),
                            QStringLiteral("SELECT rowid FROM %1 WHERE rowid IN (%2) ORDER BY %3")
                                .arg(db::quotedTableName(cards), keys.join(QLatin1Char(',')), cards.orderClause()));
            order.open();
            QStringList sequence;
            for (order.first(); !order.eof(); order.next())
                sequence << firstCard.value(order.field(0).asInteger());
            order.close();
            std::stable_sort(rows.begin(), rows.end(), [&sequence](const Row& a, const Row& b) {
                return sequence.indexOf(a.symbol) < sequence.indexOf(b.symbol);
            });
        }
    }
    // Rotating moves the own currency to the front and keeps the others in order: USD, EUR, TL
    // becomes TL, USD, EUR. If it is absent, a row with zero sums is inserted instead.
    auto own = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.symbol == ownSymbol; });
    if (own == rows.end())
        rows.insert(rows.begin(), Row{ownSymbol});
    else
        std::rotate(rows.begin(), own, own + 1);

    // The old totals are dropped only now, after the sums have been read.
    db::openEmptied(totals);
    for (const Row& r : rows) {
        totals.append();
        totals.fieldByName("HESAP").setValue(r.symbol);
        totals.fieldByName("KPB_GIRENTUTARLARTOPLAMI").setValue(r.net);
        totals.fieldByName("KPB_CIKANTUTARLARTOPLAMI").setValue(r.gross);
        totals.post();
    }
    totals.first();
}

void inOutTotals(db::Table& cards, db::Table& totals, const std::optional<QString>& depot)
{
    // Zeroed so that a closed card view still produces a row, filled with zeros.
    double sums[6] = {};
    if (cards.isActive()) {
        const db::SqlCondition where = cards.filterCondition();
        // A condition that is always true keeps the AND in the query valid when no depot is
        // chosen.
        QString depotCondition = QStringLiteral("1");
        // An empty depot name also matches rows whose DEPONO is NULL; a real name is compared
        // under the TR collation, which the connection must know.
        if (depot)
            depotCondition = depot->isEmpty() ? QStringLiteral("COALESCE(DEPONO, '') = ''")
                                              : QStringLiteral("DEPONO = ? COLLATE TR");
        db::Query q(cards.database(),
                    QStringLiteral("SELECT TOTAL(KPB_TOPGIRISTUTARI), TOTAL(KPB_TOPCIKISTUTARI), "
                                   "TOTAL(COALESCE(TOPGIREN, 0) + COALESCE(DEV_MIKTAR, 0)), TOTAL(TOPCIKAN), "
                                   "TOTAL(COALESCE(BIRIM2_MIKTARI_GIREN, 0) + COALESCE(BIRIM2_DEV_MIKTAR, 0)), "
                                   "TOTAL(BIRIM2_MIKTARI_CIKAN) "
                                   "FROM sh_bky WHERE STOKNO IN (SELECT AUTO_STOKNO FROM %1 WHERE %2) AND %3")
                        .arg(db::quotedTableName(cards), where.sql, depotCondition));
        for (const QVariant& v : where.binds)
            q.addBindValue(v);
        // Must mirror the choice above: only a named depot has a placeholder, and it comes after
        // the filter's.
        if (depot && !depot->isEmpty())
            q.addBindValue(*depot);
        // An aggregate query without GROUP BY returns exactly one row, and TOTAL gives 0 when
        // nothing matches, so the fields are read without an end-of-data check.
        q.open();
        for (int i = 0; i < 6; ++i)
            sums[i] = q.field(i).asFloat();
        q.close();
    }
    db::openEmptied(totals);
    totals.append();
    totals.fieldByName("KPB_GIRENTUTARLARTOPLAMI").setValue(sums[0]);
    totals.fieldByName("KPB_CIKANTUTARLARTOPLAMI").setValue(sums[1]);
    totals.fieldByName("TOPGIREN").setValue(sums[2]);
    totals.fieldByName("TOPCIKAN").setValue(sums[3]);
    // The incoming sum already includes the carried-over quantity: 5 carried over, 20 in and 8 out
    // leave 25 − 8 = 17. The second unit is worked out in the same way.
    totals.fieldByName(fields::kTotalRemaining).setValue(sums[2] - sums[3]);
    totals.fieldByName(fields::kTotalSecondUnitIn).setValue(sums[4]);
    totals.fieldByName(fields::kTotalSecondUnitOut).setValue(sums[5]);
    totals.fieldByName(fields::kTotalSecondUnitRemaining).setValue(sums[4] - sums[5]);
    totals.post();
    totals.first();
}

} // namespace stock
