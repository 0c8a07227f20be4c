/*
 * Builds the printable login list in the constructor: the common frame, a row source over
 * `kontrol` and the column bands, so the report is ready as soon as the object exists.
 */
#include "core/forms/y_kull_U.h"

#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "ui/report_print.h"

Ty_kull_F::Ty_kull_F(core::TData& data)
{
    ui::PrintFrame frame = core::reportPrintFrame(data, QStringLiteral("KULLANICI KONTROL RAPORU"));
    frame.titlePoints = 12;
    // Kept as a member because the bands are built on a reference to it.
    rows_ = std::make_unique<report::DataSetRowSource>(data.kontrol());
    ui::addListBands(report_, frame,
                     {
                         {QStringLiteral("Tarih"), QStringLiteral("TARIH"), 0, 28},
                         {QStringLiteral("Saat"), QStringLiteral("SAAT"), 30, 24},
                         {QStringLiteral("Adı"), QStringLiteral("ADI"), 56, 60},
                         {QStringLiteral("Soyadı"), QStringLiteral("SOYADI"), 118, 60},
                     },
                     *rows_);
}

Ty_kull_F::~Ty_kull_F() = default;
