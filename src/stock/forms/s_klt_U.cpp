/*
 * Configures the shared CodeTableForm for the s_kalite data set through plan(), adding no
 * behaviour of its own.
 */
#include "stock/forms/s_klt_U.h"

#include "stock/stock_state.h"

namespace {

stock::CodeTableFormPlan plan()
{
    stock::CodeTableFormPlan plan;
    plan.formName = "s_klt_F";
    plan.dataSet = "s_kalite";
    plan.source = "s_kalite_S";
    plan.shownName = stock::stok_kalite_formu_ekrani;
    plan.title = QStringLiteral("Stok Kaliteleri");
    plan.recordPage = QStringLiteral("Kalite &Kaydı");
    plan.listPage = QStringLiteral("&Tüm Kaliteler");
    // The fields and the grid columns name ADI and ACIKLAMA separately, so renaming either one
    // means changing both lists.
    plan.fields = {{"ADI", QStringLiteral("Kalite Adı")}, {"ACIKLAMA", QStringLiteral("Açıklama")}};
    plan.columns = {{QStringLiteral("ADI"), QStringLiteral("Kalite Adı"), 180},
                    {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), 260}};
    return plan;
}

} // namespace

Ts_klt_F::Ts_klt_F(core::TData& data, QWidget* parent) : stock::CodeTableForm(data, plan(), parent)
{
}
