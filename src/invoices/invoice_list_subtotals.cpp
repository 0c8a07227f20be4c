/*
 * Sums the listed invoice headers per currency in SQL and writes the result to rf_tmp for the
 * list. Amounts, counter-values and VAT are split by sale and purchase, while the cash and
 * deferred parts are summed over both. The first function returns the rows, own currency first,
 * and the second replaces the table's contents with them.
 */
#include "invoices/invoice_list_subtotals.h"

#include "db/table.h"
#include "db/table_refill.h"
#include "invoices/currency_subtotals.h"
#include "invoices/field_names.h"

namespace invoices {

std::vector<InvoiceListSubtotal> invoiceListSubtotals(db::Table& listed, const QString& ownSymbol, bool ownCurrency)
{
    // A document held in its currency on both sides counts in that currency's row.
    const QString held = ownCurrency
        ? QStringLiteral("0")
        : QStringLiteral("(COALESCE(DVZ_FYTLNDRMS, 0) <> 0 AND COALESCE(C_HESAP, 0) <> 0)");
    const QString sale = QStringLiteral("(COALESCE(FAT_TURU, 0) <> 0)");
    // The document totals are taken as stored, with no VAT worked out here. A sale with DVZ_GENTOP
    // 100 and KPB_GENTOP 3000 adds 100 to its currency's row if both marks are set, else 3000 to
    // the own row; the counter-value is 3000 either way.
    const QString amount = QStringLiteral("CASE WHEN %1 THEN DVZ_GENTOP ELSE KPB_GENTOP END").arg(held);
    const QString kpbCounter = ownCurrency ? QStringLiteral("NULL") : QStringLiteral("KPB_GENTOP");
    // The VAT pair has sales first, unlike the two pairs before it. The field numbers read below
    // follow this order, so a sum added in the middle shifts all those after it.
    const QString sums =
        QStringLiteral("TOTAL(CASE WHEN NOT %1 THEN %2 END), TOTAL(CASE WHEN %1 THEN %2 END), "
                       "TOTAL(CASE WHEN NOT %1 THEN %3 END), TOTAL(CASE WHEN %1 THEN %3 END), "
                       "TOTAL(CASE WHEN %1 THEN KPB_KDVTUTAR END), TOTAL(CASE WHEN NOT %1 THEN KPB_KDVTUTAR END), "
                       "TOTAL(NAKITYUZDE_TOPLAM), TOTAL(NAKITYUZDE_DISI_TOPLAM)")
            .arg(sale, amount, kpbCounter);
    std::vector<InvoiceListSubtotal> rows;
    groupByCurrency(listed, held, ownSymbol, sums, [&](const db::DataSet& q) {
        InvoiceListSubtotal r;
        r.hesap = q.field(0).asString();
        r.alis = q.field(1).asFloat();
        r.satis = q.field(2).asFloat();
        r.alisKpb = q.field(3).asFloat();
        r.satisKpb = q.field(4).asFloat();
        r.satisKdv = q.field(5).asFloat();
        r.alisKdv = q.field(6).asFloat();
        r.nakit = q.field(7).asFloat();
        r.vadeli = q.field(8).asFloat();
        rows.push_back(r);
    });
    // The own-currency row first, also when it stays zero.
    putOwnRowFirst(rows, ownSymbol);
    return rows;
}

void writeInvoiceListSubtotals(db::Table& rf_tmp, const std::vector<InvoiceListSubtotal>& rows)
{
    // The old subtotals go first, so a second run replaces them instead of adding to them; with no
    // rows the table stays empty.
    db::openEmptied(rf_tmp);
    for (const InvoiceListSubtotal& r : rows) {
        rf_tmp.append();
        rf_tmp.fieldByName("HESAP").setValue(r.hesap);
        rf_tmp.fieldByName("ALIS_TUTARLARI_TOPLAMI").setValue(r.alis);
        rf_tmp.fieldByName("SATIS_TUTARLARI_TOPLAMI").setValue(r.satis);
        rf_tmp.fieldByName("ALIS_KPB_KARSILIGI").setValue(r.alisKpb);
        rf_tmp.fieldByName("SATIS_KPB_KARSILIGI").setValue(r.satisKpb);
        rf_tmp.fieldByName(fields::kListSalesVat).setValue(r.satisKdv);
        rf_tmp.fieldByName(fields::kListPurchaseVat).setValue(r.alisKdv);
        rf_tmp.fieldByName(fields::kListCashShare).setValue(r.nakit);
        rf_tmp.fieldByName(fields::kListCreditShare).setValue(r.vadeli);
        rf_tmp.post();
    }
    rf_tmp.first();
}

} // namespace invoices
