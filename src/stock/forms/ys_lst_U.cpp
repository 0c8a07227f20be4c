/*
 * Lays out a stock list in which each card row is followed by its variant rows. The row source
 * gets the variant table as a named child and a few extra fields, addListBands then creates the
 * ordinary columns, and the constructor reworks the column header and adds the price and the
 * variant band by hand. The price is not a plain field: a callback on the detail band composes it
 * from the current card before the row prints.
 */
#include "stock/forms/ys_lst_U.h"

#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "core/settings/company_settings.h"
#include "db/table.h"
#include "report/band.h"
#include "ui/report_print.h"

namespace {

// Links the child table added to the row source with the sub-detail band that prints it; both must
// use the same name.
const QString kVariants = QStringLiteral("VARYANTLAR");

report::FontSpec small(double points = 8, bool bold = false)
{
    return ui::printFont(points, bold);
}

} // namespace

Tys_lst_F::Tys_lst_F(core::TData& data)
{
    using A = report::Alignment;
    rows_ = std::make_unique<report::DataSetRowSource>(data.stok());
    rows_->addChild(kVariants, data.sh_bky());
    // The price callback reads these fields through the row source although none of them is a list
    // column.
    rows_->alsoRead({QStringLiteral("DOVIZFIYATLARINI_KULLAN"), QStringLiteral("DOVIZ_SATIS_1"),
                     QStringLiteral("DOVIZ_PARASIMGE"), QStringLiteral("KPB_SATIS_1")});
    ui::addListBands(report_, core::reportPrintFrame(data, QStringLiteral("STOK LİSTESİ")),
                     {
                         {QStringLiteral("S.Kodu"), QStringLiteral("STOKKODU"), 0, 24},
                         {QStringLiteral("Stok Adı Cinsi"), QStringLiteral("CINSI"), 25, 55},
                         {QStringLiteral("Grubu"), QStringLiteral("GRUBU"), 81, 24},
                         {QStringLiteral("Kalan Miktar"), QStringLiteral("KALAN_MIKTAR"), 106, 20, A::Right},
                         {QString(), QStringLiteral("BIRIMI"), 127, 12},
                         {QStringLiteral("Birim - 2"), QStringLiteral("BIRIM2_KALAN_MIKTAR"), 140, 16, A::Right},
                         {QString(), QStringLiteral("BIRIM2"), 157, 10},
                     },
                     *rows_);
    report_.columnHeader().addText({168, 0.5, 22, 5}, QStringLiteral("Satış Fiyatı"), small(10, true), A::Right);
    // Makes room for a second caption line: it starts at 6 mm, is 4.5 mm high and so ends at 10.5,
    // where the rule is moved below.
    report_.columnHeader().height = 11;
    report_.columnHeader().addText({25, 6, 80, 4.5}, QStringLiteral("Varyant Bilgileri"), small(8, true));
    // The cast picks out the line elements; the caption texts keep their places.
    for (const auto& e : report_.columnHeader().elements())
        if (auto* line = dynamic_cast<report::Line*>(e.get()))
            line->rect.moveTop(10.5);

    // The sale price in the card's price currency.
    report::DataBand& detail = report_.detail();
    report::Text& price = detail.addText({168, 0.3, 22, 4.2}, QString(), small(), A::Right);
    // The callback finds the text by this name, so both strings must change together.
    price.name = QStringLiteral("QRLabel_satis_fiyati");
    // Read once here and copied into the callback, which therefore needs no access to the settings
    // while printing.
    const QString own = core::ownCurrencySettings(data.i_ayar()).symbol;
    report::DataSetRowSource* rows = rows_.get();
    detail.beforePrint = [rows, own](report::Band& band) {
        auto* text = band.findAs<report::Text>(QStringLiteral("QRLabel_satis_fiyati"));
        // One flag picks both the amount and its symbol, so a foreign price does not appear with
        // the own currency's sign.
        const bool foreign = rows->value(QStringLiteral("DOVIZFIYATLARINI_KULLAN")).toBool();
        const QString amount =
            rows->displayText(foreign ? QStringLiteral("DOVIZ_SATIS_1") : QStringLiteral("KPB_SATIS_1"));
        const QString symbol = foreign ? rows->displayText(QStringLiteral("DOVIZ_PARASIMGE")) : own;
        // A card without a price gets an empty cell instead of a lone currency symbol.
        text->text = amount.isEmpty() ? QString() : amount + QLatin1Char(' ') + symbol;
        return true;
    };

    // The card's variant rows.
    report::DataBand& variants = detail.addSubDetail(kVariants, 4);
    const report::FontSpec v = small(7);
    variants.addField({25, 0, 20, 4}, QStringLiteral("RENK"), v);
    variants.addField({46, 0, 14, 4}, QStringLiteral("BEDENNO"), v);
    variants.addField({61, 0, 22, 4}, QStringLiteral("DEPONO"), v);
    variants.addField({84, 0, 14, 4}, QStringLiteral("RENKKODU"), v);
    variants.addField({99, 0, 14, 4}, QStringLiteral("PARTINO"), v);
    // From here on the cells share right edges with the card's columns: 114 + 12 and 106 + 20 both
    // end at 126 mm, so quantities line up under quantities.
    variants.addField({114, 0, 12, 4}, QStringLiteral("KALAN_MIKTAR"), v, A::Right);
    variants.addField({127, 0, 12, 4}, QStringLiteral("BIRIMI"), v);
    variants.addField({140, 0, 16, 4}, QStringLiteral("BIRIM2_KALAN_MIKTAR"), v, A::Right);
    variants.addField({157, 0, 10, 4}, QStringLiteral("BIRIM2"), v);
}

Tys_lst_F::~Tys_lst_F() = default;
