/*
 * Describes the stock groups table as a plan and hands it to stock::CodeTableForm, which does the
 * work. The plan is needed before the base class is constructed, so it comes from a free function
 * that touches no member.
 */
#include "stock/forms/s_grup_U.h"

#include "stock/field_names.h"
#include "stock/stock_state.h"

namespace fields = stock::fields;

namespace {

stock::CodeTableFormPlan plan()
{
    stock::CodeTableFormPlan plan;
    plan.formName = "s_grup_F";
    plan.dataSet = "s_grup";
    plan.source = "s_grup_S";
    plan.shownName = stock::stok_grup_formu_ekrani;
    plan.title = QStringLiteral("Stok Grupları");
    plan.recordPage = QStringLiteral("Grup &Kaydı");
    plan.listPage = QStringLiteral("&Tüm Gruplar");
    plan.fields = {{"ADI", QStringLiteral("Grup Adı")}, {"ACIKLAMA", QStringLiteral("Açıklama")}};
    plan.columns = {{QStringLiteral("ADI"), QStringLiteral("Grup Adı"), 180},
                    {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), 220},
                    // The group's category number in the web shop.
                    {QString::fromLatin1(fields::kStockGroupWebShopId), QStringLiteral("Opencard_ID"), 90}};
    plan.countNeedsEnabledSource = true;
    return plan;
}

} // namespace

Ts_grup_F::Ts_grup_F(core::TData& data, QWidget* parent) : stock::CodeTableForm(data, plan(), parent)
{
}
