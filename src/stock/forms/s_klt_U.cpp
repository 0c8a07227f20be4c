#include "stock/forms/s_klt_U.h"

#include "stock/stock_state.h"

namespace {

stock::CodeTableFormSpec spec()
{
    stock::CodeTableFormSpec spec;
    spec.formName = "s_klt_F";
    spec.dataSet = "s_kalite";
    spec.source = "s_kalite_S";
    spec.shownFlag = stock::stok_kalite_formu_acik;
    spec.title = QStringLiteral("Stok Kaliteleri");
    spec.recordPage = QStringLiteral("Kalite &Kaydı");
    spec.listPage = QStringLiteral("&Tüm Kaliteler");
    spec.fields = {{"ADI", QStringLiteral("Kalite Adı")}, {"ACIKLAMA", QStringLiteral("Açıklama")}};
    spec.columns = {{QStringLiteral("ADI"), QStringLiteral("Kalite Adı"), 180},
                    {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), 260}};
    return spec;
}

} // namespace

Ts_klt_F::Ts_klt_F(core::TData& data, QWidget* parent) : stock::CodeTableForm(data, spec(), parent) {}
