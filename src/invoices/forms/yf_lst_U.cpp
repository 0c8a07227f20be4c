/*
 * Builds the printed invoice list. The constructor binds the columns to fields of fatura, draws
 * the own-currency symbol into the detail band as a fixed text, and adds the subtotal rows of
 * rf_tmp. Those rows must be ready before construction, since their texts are taken there.
 */
#include "invoices/forms/yf_lst_U.h"

#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "db/table.h"
#include "invoices/company_settings.h"
#include "invoices/forms/invoice_totals_print.h"
#include "ui/report_print.h"

// The own-currency symbol is no column but a text placed by hand in a gap: the amount ends at 83 +
// 20 = 103, the symbol covers 103.5 to 109.5, and the foreign amount starts at 110. Moving either
// amount column means moving the symbol too.
Tyf_lst_F::Tyf_lst_F(core::TData& data, bool ownCurrency)
{
    using A = report::Alignment;
    ui::PrintFrame frame = core::reportPrintFrame(data, QStringLiteral("FATURA LİSTESİ"));
    rows_ = std::make_unique<report::DataSetRowSource>(data.fatura());
    // The name column gives the trade title of an account that has only a title.
    ui::addListBands(report_, frame,
                     {
                         {QStringLiteral("F.Tarihi"), QStringLiteral("FAT_TAR"), 0, 18, A::Center},
                         {QStringLiteral("F.Saati"), QStringLiteral("FAT_SAAT"), 19, 14, A::Center},
                         {QStringLiteral("Cari Adı - Soyadı"), QStringLiteral("ADI"), 34, 28, A::Left, QStringLiteral("TICUNV")},
                         {QString(), QStringLiteral("SOYADI"), 62, 20},
                         {QStringLiteral("Kpb.Tutarı"), QStringLiteral("KPB_GENTOP"), 83, 20, A::Right},
                         {QStringLiteral("Dvz.Tutarı"), QStringLiteral("DVZ_GENTOP"), 110, 20, A::Right},
                         {QString(), QStringLiteral("DVZ_SMG"), 130.5, 7.5},
                         {QStringLiteral("F.Türü"), QStringLiteral("FAT_TURU"), 138, 12},
                         {QStringLiteral("F.Hesabı"), QStringLiteral("HESAP"), 151, 18},
                         {QStringLiteral("VadeTarihi"), QStringLiteral("VADE_TAR"), 170, 18, A::Center},
                     },
                     *rows_);
    // Every own-currency amount is followed by the own-currency symbol, as the foreign one by its own.
    report_.detail().addText({103.5, 0.3, 6, frame.detailHeightMm - 0.3}, invoices::ownSymbol(data),
                             ui::printFont(frame.detailPoints));

    // The totals per currency.
    const std::vector<ui::PrintColumn> columns = invoices::invoiceTotalsPrintColumns(ownCurrency);
    // The one column list both selects the texts and places them, so headings and figures stay in
    // step in either currency mode.
    ui::addSummaryRows(report_, columns, ui::summaryTexts(data.rf_tmp(), columns));
}

Tyf_lst_F::~Tyf_lst_F() = default;
