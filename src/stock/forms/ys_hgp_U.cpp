/*
 * Lays out the print of the grouped movements as a plain list. The constructor adjusts the print
 * frame, assembles the columns for grouping by stock or by stock group, and passes both with the
 * row source to addListBands, so frame and columns must be complete before that call.
 */
#include "stock/forms/ys_hgp_U.h"

#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "db/table.h"
#include "report/band.h"
#include "stock/field_names.h"
#include "ui/report_print.h"

namespace fields = stock::fields;

Tys_hgp_F::Tys_hgp_F(core::TData& data, bool byStock)
{
    using A = report::Alignment;
    // The rows come from the shared Data2 module; `data` serves only the frame.
    rows_ = std::make_unique<report::DataSetRowSource>(core::Data2().sg_hrkt());
    ui::PrintFrame frame = core::reportPrintFrame(data, QStringLiteral("STOK HAREKET GRUP RAPORU"));
    frame.detailPoints = 7;
    frame.programLabel.clear();
    std::vector<ui::PrintColumn> columns = {{QStringLiteral("Hesap"), QStringLiteral("HESAP"), 0, 12}};
    // Both variants fill 13 to 82, by 22 and 46 with a gap of 1 or by a single 69, so the columns
    // from 83 on fit either way.
    if (byStock) {
        columns.push_back({QStringLiteral("S.Kodu"), QStringLiteral("STOK_KODU"), 13, 22});
        columns.push_back({QStringLiteral("Stok Adı/Cinsi"), QStringLiteral("STOK_CINSI"), 36, 46});
    } else {
        columns.push_back({QStringLiteral("Stok Grubu"), QStringLiteral("STOK_GRUBU"), 13, 69});
    }
    const std::vector<ui::PrintColumn> rest = {
        {QStringLiteral("Giriş Toplamı"), QStringLiteral("STOK_GIREN_MIKTAR"), 83, 20, A::Right},
        {QString(), QString::fromLatin1(fields::kGroupUnit), 104, 10},
        {QStringLiteral("Giriş 2.Birim Toplamı"), QString::fromLatin1(fields::kGroupSecondUnitIn), 115, 20, A::Right},
        {QStringLiteral("Giriş Fiyatlandırması"), QString::fromLatin1(fields::kGroupInPrice), 136, 20, A::Right},
        {QStringLiteral("Giriş Fiyatlandırma Topl."), QString::fromLatin1(fields::kGroupInAmount), 157, 24, A::Right},
        {QString(), QStringLiteral("HESAP"), 182, 8},
    };
    columns.insert(columns.end(), rest.begin(), rest.end());
    frame.headerPoints = 8;
    ui::addListBands(report_, frame, columns, *rows_);
}

Tys_hgp_F::~Tys_hgp_F() = default;
