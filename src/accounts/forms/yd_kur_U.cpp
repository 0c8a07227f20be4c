/*
 * Lays out the currency rate list in one pass: frame, row source over `dvz_dty_2`, then the bands
 * tying captions to fields. Nothing is computed here; both rates come from the rows as they stand.
 */
#include "accounts/forms/yd_kur_U.h"

#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "ui/report_print.h"

Tyd_kur_F::Tyd_kur_F(core::TData& data)
{
    ui::PrintFrame frame = core::reportPrintFrame(data, QStringLiteral("DÖVİZ KUR RAPORU"));
    rows_ = std::make_unique<report::DataSetRowSource>(data.dvz_dty_2());
    // Columns are placed by hand with 2 mm gaps, so widening one means moving those after it; the
    // last ends at 142 + 48 = 190.
    ui::addListBands(report_, frame,
                     {
                         {QStringLiteral("Tarih"), QStringLiteral("TARIH"), 0, 20, report::Alignment::Center},
                         {QStringLiteral("Saat"), QStringLiteral("SAAT"), 22, 16, report::Alignment::Center},
                         {QStringLiteral("Döviz Cinsi"), QStringLiteral("ADI"), 40, 40},
                         {QStringLiteral("Simgesi"), QStringLiteral("SIMGESI"), 82, 14},
                         {QStringLiteral("Alış Kuru"), QStringLiteral("ALISKURU"), 98, 20, report::Alignment::Right},
                         {QStringLiteral("Satış Kuru"), QStringLiteral("SATISKURU"), 120, 20, report::Alignment::Right},
                         {QStringLiteral("Açıklama"), QStringLiteral("ACIKLAMA"), 142, 48},
                     },
                     *rows_);
}

Tyd_kur_F::~Tyd_kur_F() = default;
