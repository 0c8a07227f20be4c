#include "stock/forms/s_tur_U.h"

#include "stock/stock_state.h"

namespace {

stock::CodeTableFormSpec spec()
{
    stock::CodeTableFormSpec spec;
    spec.formName = "s_tur_F";
    spec.dataSet = "s_tur";
    spec.source = "s_tur_S";
    spec.shownFlag = stock::stok_tur_formu_acik;
    spec.title = QStringLiteral("Stok Türleri");
    spec.recordPage = QStringLiteral("Tür &Kaydı");
    spec.listPage = QStringLiteral("&Tüm Türler");
    spec.fields = {{"ADI", QStringLiteral("Tür Adı")}, {"ACIKLAMA", QStringLiteral("Açıklama")}};
    spec.columns = {{QStringLiteral("ADI"), QStringLiteral("Tür Adı"), 180},
                    {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), 260}};
    return spec;
}

} // namespace

Ts_tur_F::Ts_tur_F(core::TData& data, QWidget* parent) : stock::CodeTableForm(data, spec(), parent) {}
