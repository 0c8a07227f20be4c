#pragma once

// The subtotals of the invoice-line report per currency (rfh_tmp), from one GROUP BY over the
// listed lines of an f_hrkt view (its filter, bound values). A line counts with VAT: its total as
// stored when its price includes VAT, else its total × (VAT % + 100) / 100.
//
//   own-currency mode: one row, the own symbol; sales lines add their own-currency amount
//     (KPB_STR_TOP) to SATIS_TUTARLARI_TOPLAMI, purchase lines to ALIS_TUTARLARI_TOPLAMI.
//   per-currency mode: a line held in the currency (HESAP) adds its foreign amount (DVZ_STR_TOP) to
//     the row of its DVZ_SMG, every other line its own-currency amount to the own row; every line
//     also adds its own-currency amount to its row's SATIS_/ALIS_KPB_KARSILIGI.
//
// The own-currency row comes first (also when it stays zero).

#include <QString>
#include <vector>

namespace db {
class Table;
}

namespace invoices {

struct InvoiceLineSubtotal {
    QString hesap;
    double alis = 0;     // ALIS_TUTARLARI_TOPLAMI
    double satis = 0;    // SATIS_TUTARLARI_TOPLAMI
    double alisKpb = 0;  // ALIS_KPB_KARSILIGI
    double satisKpb = 0; // SATIS_KPB_KARSILIGI
};

std::vector<InvoiceLineSubtotal> invoiceLineSubtotals(db::Table& listed, const QString& ownSymbol, bool ownCurrency);

// Writes the rows into rfh_tmp (emptied first) and leaves it on its first row.
void writeInvoiceLineSubtotals(db::Table& rfh_tmp, const std::vector<InvoiceLineSubtotal>& rows);

} // namespace invoices
