#include "production/report_subtotals.h"

#include <algorithm>

#include "db/query.h"
#include "db/sql_names.h"
#include "db/table.h"
#include "db/table_refill.h"

namespace production {

namespace {

// "SELECT <symbol>, <sums> FROM <listed> WHERE <listed's condition> GROUP BY 1": the symbol is the
// row's currency field when `held` is true, else the own symbol.
std::vector<ProductionSubtotal> groupByCurrency(db::Table& listed, const QString& held, const QString& currencyField,
                                                const QString& ownSymbol, const QString& sums, bool withVat)
{
    std::vector<ProductionSubtotal> rows;
    if (listed.isActive()) {
        const db::SqlCondition where = listed.listedCondition();
        const QString sql = QStringLiteral("SELECT CASE WHEN %1 THEN COALESCE(%2, '') ELSE ? END AS S, %3 "
                                           "FROM %4 WHERE %5 GROUP BY 1 ORDER BY MIN(rowid)")
                                .arg(held, currencyField, sums, db::quotedTableName(listed), where.sql);
        db::Query q(listed.database(), sql);
        q.addBindValue(ownSymbol);
        for (const QVariant& v : where.binds)
            q.addBindValue(v);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            ProductionSubtotal r;
            r.hesap = q.field(0).asString();
            r.alis = q.field(1).asFloat();
            r.satis = q.field(2).asFloat();
            r.alisKpb = q.field(3).asFloat();
            r.satisKpb = q.field(4).asFloat();
            if (withVat) {
                r.splitVat = q.field(5).asFloat();
                r.productionVat = q.field(6).asFloat();
            }
            rows.push_back(r);
        }
        q.close();
    }
    // The own-currency row first, also when it stays zero.
    auto own = std::find_if(rows.begin(), rows.end(), [&](const ProductionSubtotal& r) { return r.hesap == ownSymbol; });
    if (own == rows.end())
        rows.insert(rows.begin(), ProductionSubtotal{ownSymbol});
    else
        std::rotate(rows.begin(), own, own + 1);
    return rows;
}

} // namespace

std::vector<ProductionSubtotal> productionListSubtotals(db::Table& listed, const QString& ownSymbol, bool ownCurrency)
{
    const QString held = ownCurrency ? QStringLiteral("0")
                                     : QStringLiteral("(COALESCE(DVZ_FYTLNDRMS, 0) <> 0 AND COALESCE(C_HESAP, 0) <> 0)");
    const QString production = QStringLiteral("(COALESCE(UR_TURU, 0) <> 0)");
    const QString cost = QStringLiteral("CASE WHEN %1 THEN UR_DVZ_GENELMALIYET ELSE UR_KPB_GENELMALIYET END").arg(held);
    const QString counter = ownCurrency ? QStringLiteral("NULL") : QStringLiteral("UR_KPB_GENELMALIYET");
    const QString sums = QStringLiteral("TOTAL(CASE WHEN %1 THEN %2 END), TOTAL(CASE WHEN NOT %1 THEN %2 END), "
                                        "TOTAL(CASE WHEN %1 THEN %3 END), TOTAL(CASE WHEN NOT %1 THEN %3 END), "
                                        "TOTAL(CASE WHEN NOT %1 THEN UR_KPB_KDVTUTAR END), "
                                        "TOTAL(CASE WHEN %1 THEN UR_KPB_KDVTUTAR END)")
                             .arg(production, cost, counter);
    return groupByCurrency(listed, held, QStringLiteral("DVZ_SIMGE"), ownSymbol, sums, true);
}

std::vector<ProductionSubtotal> partReportSubtotals(db::Table& listed, const QString& ownSymbol, bool ownCurrency)
{
    const QString held = ownCurrency ? QStringLiteral("0") : QStringLiteral("(COALESCE(HESAP, 0) <> 0)");
    const QString production = QStringLiteral("(COALESCE(UR_TURU, 0) <> 0)");
    // An amount with its VAT: as it is when the VAT is included, else with the rate added.
    const auto counted = [](const char* field) {
        return QStringLiteral("(CASE WHEN COALESCE(KDV_DHL_HRC, 0) <> 0 THEN COALESCE(%1, 0) "
                              "ELSE COALESCE(%1, 0) * (COALESCE(KDV_YUZDE, 0) + 100) / 100 END)")
            .arg(QLatin1String(field));
    };
    const QString own = counted("KPB_STR_TOP");
    const QString amount = QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END").arg(held, counted("DVZ_STR_TOP"), own);
    const QString counter = ownCurrency ? QStringLiteral("NULL") : own;
    const QString sums = QStringLiteral("TOTAL(CASE WHEN NOT %1 THEN %2 END), TOTAL(CASE WHEN %1 THEN %2 END), "
                                        "TOTAL(CASE WHEN NOT %1 THEN %3 END), TOTAL(CASE WHEN %1 THEN %3 END)")
                             .arg(production, amount, counter);
    return groupByCurrency(listed, held, QStringLiteral("DVZ_SMG"), ownSymbol, sums, false);
}

void writeProductionSubtotals(db::Table& buffer, const std::vector<ProductionSubtotal>& rows)
{
    db::openEmptied(buffer);
    db::Field* splitVat = buffer.findField(QLatin1String("NUMBER1"));
    db::Field* productionVat = buffer.findField(QLatin1String("NUMBER2"));
    for (const ProductionSubtotal& r : rows) {
        buffer.append();
        buffer.fieldByName(QStringLiteral("HESAP")).setValue(r.hesap);
        buffer.fieldByName(QStringLiteral("ALIS_TUTARLARI_TOPLAMI")).setValue(r.alis);
        buffer.fieldByName(QStringLiteral("SATIS_TUTARLARI_TOPLAMI")).setValue(r.satis);
        buffer.fieldByName(QStringLiteral("ALIS_KPB_KARSILIGI")).setValue(r.alisKpb);
        buffer.fieldByName(QStringLiteral("SATIS_KPB_KARSILIGI")).setValue(r.satisKpb);
        if (splitVat && productionVat) {  // the production list's buffer only
            splitVat->setValue(r.splitVat);
            productionVat->setValue(r.productionVat);
        }
        buffer.post();
    }
    buffer.first();
}

} // namespace production
