#include "stock/forms/s_grup_U.h"

#include "stock/stock_state.h"

namespace {

stock::CodeTableFormSpec spec()
{
    stock::CodeTableFormSpec spec;
    spec.formName = "s_grup_F";
    spec.dataSet = "s_grup";
    spec.source = "s_grup_S";
    spec.shownFlag = stock::stok_grup_formu_acik;
    spec.title = QStringLiteral("Stok Grupları");
    spec.recordPage = QStringLiteral("Grup &Kaydı");
    spec.listPage = QStringLiteral("&Tüm Gruplar");
    spec.fields = {{"ADI", QStringLiteral("Grup Adı")}, {"ACIKLAMA", QStringLiteral("Açıklama")}};
    spec.columns = {{QStringLiteral("ADI"), QStringLiteral("Grup Adı"), 180},
                    {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), 220},
                    // The group's category number in the web shop.
                    {QStringLiteral("NUMBER4"), QStringLiteral("Opencard_ID"), 90}};
    spec.countNeedsEnabledSource = true;
    return spec;
}

} // namespace

Ts_grup_F::Ts_grup_F(core::TData& data, QWidget* parent) : stock::CodeTableForm(data, spec(), parent) {}
