/*
 * Sums the listed invoice lines per currency in SQL and writes the result to rfh_tmp for the
 * report. The first function builds the expressions and collects one row per currency; the second
 * replaces the table's contents with those rows.
 */
#include "invoices/invoice_line_subtotals.h"

#include "db/table.h"
#include "db/table_refill.h"
#include "invoices/currency_subtotals.h"

namespace invoices {

namespace {

// A line total with its VAT.
QString withVat(const QString& total)
{
    // A total of 200 without VAT at 20 % gives 200 * 120 / 100 = 240. A missing rate counts as 0,
    // and a missing inclusion mark as not included.
    return QStringLiteral(
               "(CASE WHEN COALESCE(KDV_DHL_HRC, 0) <> 0 THEN %1 ELSE %1 * (COALESCE(KDV_YUZDE, 0) + 100) / 100 END)")
        .arg(total);
}

} // namespace

std::vector<InvoiceLineSubtotal> invoiceLineSubtotals(db::Table& listed, const QString& ownSymbol, bool ownCurrency)
{
    // In own-currency mode the constant 0 makes no line count as held, so the amount below takes
    // the own-currency branch throughout.
    const QString held = ownCurrency ? QStringLiteral("0") : QStringLiteral("(COALESCE(HESAP, 0) <> 0)");
    const QString sale = QStringLiteral("(COALESCE(FAT_TURU, 0) <> 0)");
    const QString own = withVat(QStringLiteral("COALESCE(KPB_STR_TOP, 0)"));
    const QString amount = QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END")
                               .arg(held, withVat(QStringLiteral("COALESCE(DVZ_STR_TOP, 0)")), own);
    const QString counter = ownCurrency ? QStringLiteral("NULL") : own;
    // Purchases come before sales in both pairs, and the reader below relies on that order. A held
    // sales line with DVZ_STR_TOP 10, KPB_STR_TOP 300 and 20 % VAT to add gives 12 and a
    // counter-value of 360. TOTAL yields 0 rather than NULL when nothing matches, as with the NULL
    // counter of own-currency mode.
    const QString sums = QStringLiteral("TOTAL(CASE WHEN NOT %1 THEN %2 END), TOTAL(CASE WHEN %1 THEN %2 END), "
                                        "TOTAL(CASE WHEN NOT %1 THEN %3 END), TOTAL(CASE WHEN %1 THEN %3 END)")
                             .arg(sale, amount, counter);
    std::vector<InvoiceLineSubtotal> rows;
    groupByCurrency(listed, held, ownSymbol, sums, [&](const db::DataSet& q) {
        rows.push_back({q.field(0).asString(), q.field(1).asFloat(), q.field(2).asFloat(), q.field(3).asFloat(),
                        q.field(4).asFloat()});
    });
    putOwnRowFirst(rows, ownSymbol);
    return rows;
}

void writeInvoiceLineSubtotals(db::Table& rfh_tmp, const std::vector<InvoiceLineSubtotal>& rows)
{
    db::openEmptied(rfh_tmp);
    for (const InvoiceLineSubtotal& r : rows) {
        rfh_tmp.append();
        rfh_tmp.fieldByName("HESAP").setValue(r.hesap);
        rfh_tmp.fieldByName("ALIS_TUTARLARI_TOPLAMI").setValue(r.alis);
        rfh_tmp.fieldByName("SATIS_TUTARLARI_TOPLAMI").setValue(r.satis);
        rfh_tmp.fieldByName("ALIS_KPB_KARSILIGI").setValue(r.alisKpb);
        rfh_tmp.fieldByName("SATIS_KPB_KARSILIGI").setValue(r.satisKpb);
        rfh_tmp.post();
    }
    rfh_tmp.first();
}

} // namespace invoices
