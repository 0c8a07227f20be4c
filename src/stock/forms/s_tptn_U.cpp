#include "stock/forms/s_tptn_U.h"

#include "stock/stock_state.h"

namespace {

stock::CodeTableFormSpec spec()
{
    stock::CodeTableFormSpec spec;
    spec.formName = "s_tptn_F";
    spec.dataSet = "s_toptanci";
    spec.source = "s_toptanci_S";
    spec.shownFlag = stock::toptanci_formu_acik;
    spec.title = QStringLiteral("Toptancılar");
    spec.recordPage = QStringLiteral("Toptancı &Kaydı");
    spec.listPage = QStringLiteral("&Tüm Toptancılar");
    spec.fields = {{"ADI", QStringLiteral("Toptancı")}, {"ALPHA5", QStringLiteral("Açıklama")}};
    spec.columns = {{QStringLiteral("ADI"), QStringLiteral("Toptancı"), 180},
                    {QStringLiteral("ALPHA5"), QStringLiteral("Açıklama"), 260}};
    return spec;
}

} // namespace

Ts_tptn_F::Ts_tptn_F(core::TData& data, QWidget* parent) : stock::CodeTableForm(data, spec(), parent) {}
