/*
 * Describes the stock units form as data: the table, the captions, the edited fields and the list
 * columns go into a plan, and the shared base class builds and runs the form from it.
 */
#include "stock/forms/s_brm_U.h"

#include "core/data/table_fields.h"
#include "stock/stock_state.h"

namespace {

stock::CodeTableFormPlan plan()
{
    stock::CodeTableFormPlan plan;
    plan.formName = "s_brm_F";
    plan.dataSet = "s_birim";
    plan.source = "s_birim_S";
    plan.shownName = stock::stok_birim_formu_ekrani;
    plan.title = QStringLiteral("STOK MİKTAR BİRİMLERİ KAYIT FORMU");
    plan.recordPage = QStringLiteral("Birim &Kaydı");
    plan.listPage = QStringLiteral("&Tüm Birimler");
    plan.fields = {{"ADI", QStringLiteral("Birim Adı")},
                   {core::unit_fields::kUblCode, QStringLiteral("E - Birim Kodu")},
                   {core::unit_fields::kUblLabel, QStringLiteral("E - Birim Adı"), true}};
    // The list has its own order, with the e-document name ahead of the code, while the record
    // page asks for the code first. A field added to one of them does not appear in the other.
    plan.columns = {{QStringLiteral("ADI"), QStringLiteral("BİRİM ADI"), 150},
                    {QString::fromLatin1(core::unit_fields::kUblLabel), QStringLiteral("E - BİRİM ADI"), 170},
                    {QString::fromLatin1(core::unit_fields::kUblCode), QStringLiteral("E - BİRİM KODU"), 130}};
    plan.notes = {QStringLiteral("( E- Fatura vb. İşlemlerde Bu Kod Zorunludur. )"),
                  QStringLiteral("Kodu Hatasız Girmek İçin, Muhasebecinizden Yardım İsteyiniz."),
                  QStringLiteral("veya GIB Ölçü Birimi Kodlarına uygun olarak doldurunuz.")};
    return plan;
}

} // namespace

// plan() is a free function because it runs before the base class is constructed, when no member
// may be used yet.
Ts_brm_F::Ts_brm_F(core::TData& data, QWidget* parent) : stock::CodeTableForm(data, plan(), parent)
{
}
