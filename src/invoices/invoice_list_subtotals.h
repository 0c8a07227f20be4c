#pragma once

// The subtotals of the invoice list per currency (rf_tmp), from one GROUP BY over the listed
// headers of `fatura` (the view's filter, bound values):
//
//   own-currency mode: one row, the own symbol; sales add KPB_GENTOP to SATIS_TUTARLARI_TOPLAMI and
//     KPB_KDVTUTAR to NUMBER1, purchases to ALIS_TUTARLARI_TOPLAMI and NUMBER2; both add the cash and
//     deferred parts (NUMBER3, NUMBER4); the two own-currency counter-values stay 0.
//   per-currency mode: a document priced in a currency (DVZ_FYTLNDRMS) whose account side is held
//     in it (C_HESAP) counts in the row of its DVZ_SMG with DVZ_GENTOP; every other document in the
//     own-currency row with KPB_GENTOP. Every document adds KPB_GENTOP to its row's
//     SATIS_/ALIS_KPB_KARSILIGI, its own-currency VAT and its cash and deferred parts.
//
// The own-currency row comes first (also when it stays zero), then the currency rows in the order
// the list first meets them.

#include <QString>
#include <vector>

namespace db {
class Table;
}

namespace invoices {

struct InvoiceListSubtotal {
    QString hesap;
    double alis = 0;     // ALIS_TUTARLARI_TOPLAMI
    double satis = 0;    // SATIS_TUTARLARI_TOPLAMI
    double alisKpb = 0;  // ALIS_KPB_KARSILIGI
    double satisKpb = 0; // SATIS_KPB_KARSILIGI
    double satisKdv = 0; // NUMBER1
    double alisKdv = 0;  // NUMBER2
    double nakit = 0;    // NUMBER3
    double vadeli = 0;   // NUMBER4
};

std::vector<InvoiceListSubtotal> invoiceListSubtotals(db::Table& listed, const QString& ownSymbol, bool ownCurrency);

// Writes the rows into rf_tmp (emptied first) and leaves it on its first row.
void writeInvoiceListSubtotals(db::Table& rf_tmp, const std::vector<InvoiceListSubtotal>& rows);

} // namespace invoices
