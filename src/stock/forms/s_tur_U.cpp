/*
 * Describes one code table form as data: a plan gives the data set, the texts, two edit fields and
 * two list columns, and the constructor hands it to CodeTableForm, which brings the behaviour.
 */
#include "stock/forms/s_tur_U.h"

#include "stock/stock_state.h"

namespace {

stock::CodeTableFormPlan plan()
{
    stock::CodeTableFormPlan plan;
    plan.formName = "s_tur_F";
    plan.dataSet = "s_tur";
    plan.source = "s_tur_S";
    plan.shownName = stock::stok_tur_formu_ekrani;
    plan.title = QStringLiteral("Stok Türleri");
    plan.recordPage = QStringLiteral("Tür &Kaydı");
    plan.listPage = QStringLiteral("&Tüm Türler");
    plan.fields = {{"ADI", QStringLiteral("Tür Adı")}, {"ACIKLAMA", QStringLiteral("Açıklama")}};
    plan.columns = {{QStringLiteral("ADI"), QStringLiteral("Tür Adı"), 180},
                    {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), 260}};
    return plan;
}

} // namespace

// plan() is a free function, so it can run before the base class is constructed.
Ts_tur_F::Ts_tur_F(core::TData& data, QWidget* parent) : stock::CodeTableForm(data, plan(), parent)
{
}
