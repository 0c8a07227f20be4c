#include "invoices/forms/yf_lst_U.h"

#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "db/table.h"
#include "invoices/forms/invoice_totals_print.h"
#include "ui/report_print.h"

Tyf_lst_F::Tyf_lst_F(core::TData& data, bool ownCurrency)
{
    using A = report::Alignment;
    ui::PrintFrame frame = core::reportPrintFrame(data, QStringLiteral("FATURA LİSTESİ"));
    rows_ = std::make_unique<report::DataSetRowSource>(data.fatura());
    ui::addListBands(report_, frame,
                     {
                         {QStringLiteral("F.Tarihi"), QStringLiteral("FAT_TAR"), 0, 18, A::Center},
                         {QStringLiteral("F.Saati"), QStringLiteral("FAT_SAAT"), 19, 14, A::Center},
                         {QStringLiteral("Cari Adı - Soyadı"), QStringLiteral("ADI"), 34, 28},
                         {QString(), QStringLiteral("SOYADI"), 62, 20},
                         {QStringLiteral("Kpb.Tutarı"), QStringLiteral("KPB_GENTOP"), 83, 22, A::Right},
                         {QStringLiteral("Dvz.Tutarı"), QStringLiteral("DVZ_GENTOP"), 106, 22, A::Right},
                         {QString(), QStringLiteral("DVZ_SMG"), 129, 8},
                         {QStringLiteral("F.Türü"), QStringLiteral("FAT_TURU"), 138, 12},
                         {QStringLiteral("F.Hesabı"), QStringLiteral("HESAP"), 151, 18},
                         {QStringLiteral("VadeTarihi"), QStringLiteral("VADE_TAR"), 170, 18, A::Center},
                     },
                     *rows_);

    // The totals per currency.
    const std::vector<ui::PrintColumn> columns = invoices::invoiceTotalsPrintColumns(ownCurrency);
    ui::addSummaryRows(report_, columns, ui::summaryTexts(data.rf_tmp(), columns));
}

Tyf_lst_F::~Tyf_lst_F() = default;
