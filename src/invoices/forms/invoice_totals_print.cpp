/*
 * Builds the column list for printing the totals per currency; the caller's flag decides whether
 * three or five columns come back.
 */
#include "invoices/forms/invoice_totals_print.h"

namespace invoices {

std::vector<ui::PrintColumn> invoiceTotalsPrintColumns(bool ownCurrency)
{
    using A = report::Alignment;
    // Each column starts one place after the last ends: 0+14+1 gives 15, and 15+40+1 gives 56.
    std::vector<ui::PrintColumn> columns = {
        {QStringLiteral("Hesap"), QStringLiteral("HESAP"), 0, 14},
        {QStringLiteral("Alış Tutarları Toplamı"), QStringLiteral("ALIS_TUTARLARI_TOPLAMI"), 15, 40, A::Right},
        {QStringLiteral("Satış Tutarları Toplamı"), QStringLiteral("SATIS_TUTARLARI_TOPLAMI"), 56, 40, A::Right},
    };
    if (!ownCurrency) {
        columns.push_back(
            {QStringLiteral("Alış Tutarları Kpb.Karşılığı"), QStringLiteral("ALIS_KPB_KARSILIGI"), 97, 45, A::Right});
        columns.push_back({QStringLiteral("Satış Tutarları Kpb.Karşılığı"), QStringLiteral("SATIS_KPB_KARSILIGI"), 143,
                           45, A::Right});
    }
    return columns;
}

} // namespace invoices
