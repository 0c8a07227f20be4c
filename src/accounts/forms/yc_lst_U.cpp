/*
 * Building the object lays out the whole print: the title frame comes first, then a row source
 * over `cari`, then the eight list bands that read from it. The caller takes the finished report
 * through report().
 */
#include "accounts/forms/yc_lst_U.h"

#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "ui/report_print.h"

Tyc_lst_F::Tyc_lst_F(core::TData& data)
{
    ui::PrintFrame frame = core::reportPrintFrame(data, QStringLiteral("CARİ LİSTESİ"));
    rows_ = std::make_unique<report::DataSetRowSource>(data.cari());
    // Each entry is caption, field, left edge and width in millimetres; columns stand 1 mm apart
    // and the last ends at 168 + 22 = 190.
    ui::addListBands(report_, frame,
                     {
                         {QStringLiteral("CariKodu"), QStringLiteral("CARIKODU"), 0, 18},
                         {QStringLiteral("TicariÜnvanı"), QStringLiteral("TICARIUNVANI"), 19, 45},
                         {QStringLiteral("Grubu"), QStringLiteral("GRUBU"), 65, 20},
                         {QStringLiteral("Soyadı"), QStringLiteral("SOYADI"), 86, 22},
                         {QStringLiteral("Adı"), QStringLiteral("ADI"), 109, 22},
                         {QStringLiteral("ÖzelKod1"), QStringLiteral("OZKOD1"), 132, 17},
                         {QStringLiteral("ÖzelKod2"), QStringLiteral("OZKOD2"), 150, 17},
                         {QStringLiteral("Mesleği"), QStringLiteral("MESLEGI"), 168, 22},
                     },
                     *rows_);
}

Tyc_lst_F::~Tyc_lst_F() = default;
