/*
 * The constructor wraps `cari_2` in a row source and adds the list bands under the title given by
 * the caller, so one layout serves several lists.
 */
#include "accounts/forms/yc_tlf_U.h"

#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "db/table.h"
#include "ui/report_print.h"

Tyc_tlf_F::Tyc_tlf_F(core::TData& data, const QString& title)
{
    // The source must exist before the next call, which dereferences rows_; as a member it lives
    // as long as this object.
    rows_ = std::make_unique<report::DataSetRowSource>(data.cari_2());
    ui::addListBands(report_, core::reportPrintFrame(data, title),
                     {
                         {QStringLiteral("CariKodu"), QStringLiteral("CARIKODU"), 0, 20},
                         {QStringLiteral("Adı"), QStringLiteral("ADI"), 21, 22},
                         {QStringLiteral("Soyadı"), QStringLiteral("SOYADI"), 44, 22},
                         {QStringLiteral("TicariÜnvanı"), QStringLiteral("TICARIUNVANI"), 67, 45},
                         {QStringLiteral("Ev Telefonu"), QStringLiteral("EVTEL"), 113, 25},
                         {QStringLiteral("İş Telefonu"), QStringLiteral("ISTEL"), 139, 25},
                         {QStringLiteral("Cep Telefonu"), QStringLiteral("CEPTEL"), 165, 25},
                     },
                     *rows_);
}

Tyc_tlf_F::~Tyc_tlf_F() = default;
