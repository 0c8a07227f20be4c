#include "production/report_subtotals.h"

#include <algorithm>
#include <functional>

#include "db/query.h"
#include "db/sql_names.h"
#include "db/table.h"
#include "db/table_refill.h"
#include "production/field_names.h"

namespace production {

namespace {

// The sums of one kind of row (production or split) held in one currency.
struct KindSums {
    double amount = 0;  // in the currency the rows are held in
    double counter = 0; // the own-currency equivalent (0 in the own-currency mode)
    double vat = 0;     // own-currency VAT
};

// "1, 2, …, count": the GROUP BY of the first columns selected.
QString ordinals(qsizetype count)
{
    QStringList numbers;
    for (qsizetype i = 1; i <= count; ++i)
        numbers << QString::number(i);
    return numbers.join(QLatin1String(", "));
}

// "SELECT <symbol>, <production?>, <held?>, TOTAL(own), TOTAL(foreign), TOTAL(vat) FROM <listed>
// WHERE <listed's condition> GROUP BY 1, 2, 3": the symbol is the row's currency field when
// `held` is true, else the own symbol. Each amount is worked out once per row; `take` puts a
// group's sums into the row of its currency (the currencies in the order of their first rows).
std::vector<ProductionSubtotal> groupByCurrency(
    db::Table& listed, const QString& held, const QString& currencyField, const QStringList& rawGroup,
    const QString& ownSymbol, bool ownCurrency, const QString& ownAmount, const QString& foreignAmount,
    const QString& vat, const std::function<void(ProductionSubtotal&, bool, const KindSums&)>& take)
{
    std::vector<ProductionSubtotal> rows;
    if (listed.isActive()) {
        const db::SqlCondition where = listed.listedCondition();
        const QString heldNow = ownCurrency ? QStringLiteral("0") : held;
        // The rows are summed by the plain columns the currency and side are worked out from (an
        // index on them hands the rows over in their groups, with no sorting), and those few sums
        // then by currency and side.
        const QString sql =
            QStringLiteral("SELECT CASE WHEN %1 THEN COALESCE(%2, '') ELSE ? END AS S, "
                           "COALESCE(UR_TURU, 0) <> 0 AS P, %1 AS H, TOTAL(A), TOTAL(B), TOTAL(C) "
                           "FROM (SELECT %8, TOTAL(%3) AS A, TOTAL(%4) AS B, TOTAL(%5) AS C, MIN(rowid) AS R "
                           "FROM %6 WHERE %7 GROUP BY %9) GROUP BY 1, 2, 3 ORDER BY MIN(R)")
                .arg(heldNow, currencyField, ownAmount, ownCurrency ? QStringLiteral("NULL") : foreignAmount, vat,
                     db::quotedTableName(listed), where.sql, rawGroup.join(QLatin1String(", ")),
                     ordinals(rawGroup.size()));
        db::Query q(listed.database(), sql);
        q.addBindValue(ownSymbol);
        for (const QVariant& v : where.binds)
            q.addBindValue(v);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            const QString symbol = q.field(0).asString();
            auto row =
                std::find_if(rows.begin(), rows.end(), [&](const ProductionSubtotal& r) { return r.hesap == symbol; });
            if (row == rows.end())
                row = rows.insert(rows.end(), ProductionSubtotal{symbol});
            const bool inCurrency = q.field(2).asBoolean();
            const double own = q.field(3).asFloat();
            take(*row, q.field(1).asBoolean(),
                 {inCurrency ? q.field(4).asFloat() : own, ownCurrency ? 0.0 : own, q.field(5).asFloat()});
        }
        q.close();
    }
    // The own-currency row first, also when it stays zero.
    auto own =
        std::find_if(rows.begin(), rows.end(), [&](const ProductionSubtotal& r) { return r.hesap == ownSymbol; });
    if (own == rows.end())
        rows.insert(rows.begin(), ProductionSubtotal{ownSymbol});
    else
        std::rotate(rows.begin(), own, own + 1);
    return rows;
}

} // namespace

std::vector<ProductionSubtotal> productionListSubtotals(db::Table& listed, const QString& ownSymbol, bool ownCurrency)
{
    // A production adds to the first sums, a split to the second.
    return groupByCurrency(listed, QStringLiteral("(COALESCE(DVZ_FYTLNDRMS, 0) <> 0 AND COALESCE(C_HESAP, 0) <> 0)"),
                           QStringLiteral("DVZ_SIMGE"),
                           {QStringLiteral("DVZ_FYTLNDRMS"), QStringLiteral("C_HESAP"), QStringLiteral("DVZ_SIMGE"),
                            QStringLiteral("UR_TURU")},
                           ownSymbol, ownCurrency, QStringLiteral("UR_KPB_GENELMALIYET"),
                           QStringLiteral("UR_DVZ_GENELMALIYET"), QStringLiteral("UR_KPB_KDVTUTAR"),
                           [](ProductionSubtotal& r, bool production, const KindSums& s) {
                               if (production) {
                                   r.alis += s.amount;
                                   r.alisKpb += s.counter;
                                   r.productionVat += s.vat;
                               } else {
                                   r.satis += s.amount;
                                   r.satisKpb += s.counter;
                                   r.splitVat += s.vat;
                               }
                           });
}

std::vector<ProductionSubtotal> partReportSubtotals(db::Table& listed, const QString& ownSymbol, bool ownCurrency)
{
    // An amount with its VAT: as it is when the VAT is included, else with the rate added.
    const auto counted = [](const char* field) {
        return QStringLiteral("(CASE WHEN KDV_DHL_HRC THEN %1 ELSE %1 * (COALESCE(KDV_YUZDE, 0) + 100) / 100 END)")
            .arg(QLatin1String(field));
    };
    // A production's part adds to the sales-side sums, a split's to the purchase side.
    return groupByCurrency(listed, QStringLiteral("(COALESCE(HESAP, 0) <> 0)"), QStringLiteral("DVZ_SMG"),
                           // The symbol in the index's collation, so that the index's order is the groups'.
                           {QStringLiteral("HESAP"), QStringLiteral("DVZ_SMG COLLATE TR AS DVZ_SMG"),
                            QStringLiteral("UR_TURU")},
                           ownSymbol, ownCurrency, counted("KPB_STR_TOP"),
                           counted("DVZ_STR_TOP"), QStringLiteral("NULL"),
                           [](ProductionSubtotal& r, bool production, const KindSums& s) {
                               if (production) {
                                   r.satis += s.amount;
                                   r.satisKpb += s.counter;
                               } else {
                                   r.alis += s.amount;
                                   r.alisKpb += s.counter;
                               }
                           });
}

void writeProductionSubtotals(db::Table& buffer, const std::vector<ProductionSubtotal>& rows)
{
    db::openEmptied(buffer);
    db::Field* splitVat = buffer.findField(fields::kListSplitVat);
    db::Field* productionVat = buffer.findField(fields::kListProductionVat);
    for (const ProductionSubtotal& r : rows) {
        buffer.append();
        buffer.fieldByName("HESAP").setValue(r.hesap);
        buffer.fieldByName("ALIS_TUTARLARI_TOPLAMI").setValue(r.alis);
        buffer.fieldByName("SATIS_TUTARLARI_TOPLAMI").setValue(r.satis);
        buffer.fieldByName("ALIS_KPB_KARSILIGI").setValue(r.alisKpb);
        buffer.fieldByName("SATIS_KPB_KARSILIGI").setValue(r.satisKpb);
        if (splitVat && productionVat) { // the production list's buffer only
            splitVat->setValue(r.splitVat);
            productionVat->setValue(r.productionVat);
        }
        buffer.post();
    }
    buffer.first();
}

} // namespace production
