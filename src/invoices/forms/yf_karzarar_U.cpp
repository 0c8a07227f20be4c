/*
 * Builds the printed profit and loss report. Its constructor binds the list columns straight to
 * fields of f_hrkt6 and then adds the subtotal rows of rfh_tmp, which must be filled beforehand
 * because their texts are taken during construction.
 */
#include "invoices/forms/yf_karzarar_U.h"

#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "db/table.h"
#include "report/dataset_row_source.h"
#include "ui/report_print.h"

Tyf_karzarar_F::Tyf_karzarar_F(core::TData& data, const QString& vatSuffix)
{
    using A = report::Alignment;
    ui::PrintFrame frame = core::reportPrintFrame(data, QStringLiteral("KAR - ZARAR RAPORU  ( BETA )"));
    // No column is joined here, so the plain data set source is enough. It is made before the
    // bands, which take a reference to it.
    rows_ = std::make_unique<report::DataSetRowSource>(data.f_hrkt6());
    ui::addListBands(report_, frame,
                     {
                         {QStringLiteral("F.Tarihi"), QStringLiteral("FAT_TAR"), 0, 16, A::Center},
                         {QStringLiteral("Cari Adı"), QStringLiteral("CARI_ADI"), 17, 26},
                         {QStringLiteral("Soyadı"), QStringLiteral("CARI_SOYADI"), 44, 18},
                         {QStringLiteral("Stok Cinsi"), QStringLiteral("CINSI"), 63, 36},
                         {QStringLiteral("Miktarı"), QStringLiteral("MIKTAR"), 100, 12, A::Right},
                         {QStringLiteral("Alış"), QStringLiteral("ALIS_MALIYET"), 113, 20, A::Right},
                         {QStringLiteral("Satış"), QStringLiteral("SATIS_MALIYET"), 134, 20, A::Right},
                         {QStringLiteral("Kar Tutarı"), QStringLiteral("KARTUTARI"), 155, 24, A::Right},
                         {QString(), QStringLiteral("KARPARABIRIMI"), 180, 10},
                     },
                     *rows_);

    // The suffix goes on the three amount headings, for example "Alış Tutarları Toplamı (Kdv
    // Dahil)"; it changes no figure. The profit total and its word come from the general fields
    // NUMBER1 and ALPHA1. The last column ends at 174 + 16 = 190, level with the list above.
    const std::vector<ui::PrintColumn> columns = {
        {QStringLiteral("Hesap"), QStringLiteral("HESAP"), 0, 14},
        {QStringLiteral("Alış Tutarları Toplamı") + vatSuffix, QStringLiteral("ALIS_TUTARLARI_TOPLAMI"), 15, 50, A::Right},
        {QStringLiteral("Satış Tutarları Toplamı") + vatSuffix, QStringLiteral("SATIS_TUTARLARI_TOPLAMI"), 66, 50, A::Right},
        {QStringLiteral("Kar - Zarar Tutarları Toplamı") + vatSuffix, QStringLiteral("NUMBER1"), 117, 55, A::Right},
        {QStringLiteral("Kar / Zarar"), QStringLiteral("ALPHA1"), 174, 16},
    };
    ui::addSummaryRows(report_, columns, ui::summaryTexts(data.rfh_tmp(), columns));
}

Tyf_karzarar_F::~Tyf_karzarar_F() = default;
