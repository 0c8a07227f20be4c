/*
 * Configures the shared CodeTableForm for the s_toptanci data set, with plan() supplying the
 * names, captions, fields and columns.
 */
#include "stock/forms/s_tptn_U.h"

#include "stock/field_names.h"
#include "stock/stock_state.h"

namespace fields = stock::fields;

namespace {

// The unnamed namespace keeps this function apart from the plan() in s_klt_U.cpp.
stock::CodeTableFormPlan plan()
{
    stock::CodeTableFormPlan plan;
    plan.formName = "s_tptn_F";
    plan.dataSet = "s_toptanci";
    plan.source = "s_toptanci_S";
    plan.shownName = stock::toptanci_formu_ekrani;
    plan.title = QStringLiteral("Toptancılar");
    plan.recordPage = QStringLiteral("Toptancı &Kaydı");
    plan.listPage = QStringLiteral("&Tüm Toptancılar");
    // The remark field's name comes from one constant, used here and for the grid column, so both
    // follow it together.
    plan.fields = {{"ADI", QStringLiteral("Toptancı")}, {fields::kWholesalerRemark, QStringLiteral("Açıklama")}};
    plan.columns = {{QStringLiteral("ADI"), QStringLiteral("Toptancı"), 180},
                    {QString::fromLatin1(fields::kWholesalerRemark), QStringLiteral("Açıklama"), 260}};
    return plan;
}

} // namespace

Ts_tptn_F::Ts_tptn_F(core::TData& data, QWidget* parent) : stock::CodeTableForm(data, plan(), parent)
{
}
