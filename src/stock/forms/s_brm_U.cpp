#include "stock/forms/s_brm_U.h"

#include "stock/stock_state.h"

namespace {

stock::CodeTableFormSpec spec()
{
    stock::CodeTableFormSpec spec;
    spec.formName = "s_brm_F";
    spec.dataSet = "s_birim";
    spec.source = "s_birim_S";
    spec.shownFlag = stock::stok_birim_formu_acik;
    spec.title = QStringLiteral("STOK MİKTAR BİRİMLERİ KAYIT FORMU");
    spec.recordPage = QStringLiteral("Birim &Kaydı");
    spec.listPage = QStringLiteral("&Tüm Birimler");
    spec.fields = {{"ADI", QStringLiteral("Birim Adı")},
                   {"ALPHA3", QStringLiteral("E - Birim Kodu")},
                   {"ALPHA4", QStringLiteral("E - Birim Adı"), true}};
    spec.columns = {{QStringLiteral("ADI"), QStringLiteral("BİRİM ADI"), 150},
                    {QStringLiteral("ALPHA4"), QStringLiteral("E - BİRİM ADI"), 170},
                    {QStringLiteral("ALPHA3"), QStringLiteral("E - BİRİM KODU"), 130}};
    spec.notes = {QStringLiteral("( E- Fatura vb. İşlemlerde Bu Kod Zorunludur. )"),
                  QStringLiteral("Kodu Hatasız Girmek İçin, Muhasebecinizden Yardım İsteyiniz."),
                  QStringLiteral("veya GIB Ölçü Birimi Kodlarına uygun olarak doldurunuz.")};
    return spec;
}

} // namespace

Ts_brm_F::Ts_brm_F(core::TData& data, QWidget* parent) : stock::CodeTableForm(data, spec(), parent) {}
