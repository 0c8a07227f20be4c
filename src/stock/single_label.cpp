/*
 * Writes the label row of one stock card, or of one of its variants, and returns the row's key.
 * The card is located in stok, the caller's picker may choose a variant, and the row held for that
 * pair of keys is edited, or inserted when there is none, so a repeated run reuses its row. The
 * label tables stay open for the whole command and are closed on every way out.
 */
#include "stock/single_label.h"

#include <algorithm>

#include "core/data/data_modules.h"
#include "core/data/table_groups.h"
#include "db/query.h"
#include "db/table.h"
#include "stock/field_names.h"
#include "stock/label_transfer.h"

namespace stock {

namespace {

// The card's general barcode (its s_barkod row with NUMBER1 -1); empty when it has none.
QString generalBarcode(const db::Database& database, const QVariant& stockNo)
{
    // Of several general barcodes the one with the lowest AUTO_BARKODNO is taken, so repeated runs
    // agree.
    db::Query q(database,
                QStringLiteral("SELECT BARKOD_NUMARASI FROM s_barkod WHERE BARKOD_STOKNO = ? AND "
                               "NUMBER1 = -1 AND BARKOD_NUMARASI IS NOT NULL ORDER BY AUTO_BARKODNO LIMIT 1"));
    q.addBindValue(stockNo);
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString();
}

// The label group, closed however the command ends.
class LabelRun {
public:
    explicit LabelRun(core::TData& data) : data_(data) { }
    ~LabelRun()
    {
        // An exception leaving a destructor would end the process, so it has to stop here.
        try {
            core::barkod_tablolarini_kapat(data_);
        } catch (...) {
            // closing never hides the error that ended the command
        }
    }
    LabelRun(const LabelRun&) = delete;
    LabelRun& operator=(const LabelRun&) = delete;

private:
    core::TData& data_;
};

// The picked variant's barcode goes before the card's general one; with neither, Numarasi is not
// written. Colour, size and copy count are written only for a picked variant.
void fill(db::Table& label, const db::Table& card, const LabelCompany& company,
          const std::optional<LabelVariant>& picked)
{
    auto set = [&label](const char* name, const QVariant& v) { label.fieldByName(QLatin1String(name)).setValue(v); };
    if (picked) {
        set("Numarasi", picked->barcode);
    } else if (const QString general = generalBarcode(card.database(), card.fieldByName("AUTO_STOKNO").value());
               !general.isEmpty()) {
        set("Numarasi", general);
    }
    const bool foreign = card.fieldByName("DOVIZFIYATLARINI_KULLAN").asBoolean();
    set("YAZI_METNI_1", company.name);
    set("YAZI_METNI_2", card.fieldByName("CINSI").asString());
    set("YAZI_METNI_3", labelSalePrice(card, 1, company.ownSymbol, card));
    set("YAZI_METNI_4", labelSalePrice(card, 2, company.ownSymbol, card));
    set("YAZI_METNI_9", (foreign ? QStringLiteral("#D") : QStringLiteral("#")) + labelPurchasePrice(card, card));
    set("YAZI_METNI_5", card.fieldByName("STOKKODU").asString());
    set("YAZI_METNI_6", card.fieldByName("GRUBU").asString());
    set("YAZI_METNI_7", card.fieldByName("TURU").asString());
    // The copies follow the remaining quantity within limits: 0 or -3 gives 1, and anything above
    // kMaxLabelCopies gives that maximum.
    if (picked) {
        set("YAZI_METNI_8", picked->colour + QLatin1Char(' ') + picked->size);
        set("BASKI_ADEDI", std::clamp(picked->remaining, 1, kMaxLabelCopies));
    }
    set("YAZI_METNI_10", company.web);
}

} // namespace

qint64 writeSingleLabel(core::TData& data, double stockNo, const SingleLabelSteps& steps)
{
    // Stands before the opening, so that an opening that throws is followed by the closing too.
    const LabelRun run(data);
    core::modul_tablolarini_ac(data, QString::fromUtf8(core::kGroupLabels));
    db::Table& card = data.stok();
    if (!card.locate(QStringLiteral("AUTO_STOKNO"), {stockNo}))
        return 0;

    // The variant: none for a stock with fewer than two variant rows, else the picker's choice.
    std::optional<LabelVariant> picked;
    db::Table& variants = data.sh_bky();
    if (variants.isActive() && variants.recordCount() >= 2 && steps.pickVariant)
        picked = steps.pickVariant();
    // -1 is the key for "no variant", also when the picker returns nothing.
    const qint64 variantNo = picked ? picked->rowKey : -1;

    db::Table& label = data.bar_bilgi();
    const QVariant stockKey = card.fieldByName("AUTO_STOKNO").value();
    try {
        if (label.locate(QStringLiteral("NUMBER10;NUMBER9"), {stockKey, double(variantNo)})) {
            label.edit();
        } else {
            label.insert();
            // The two keys are set only on insert; a located row already holds them.
            label.fieldByName(fields::kLabelStockNo).setValue(stockKey);
            label.fieldByName(fields::kLabelVariantNo).setValue(double(variantNo));
        }
        fill(label, card, labelCompany(data), picked);
        label.post();
    } catch (...) {
        // A failed post can leave the row in edit state; it is dropped before the error goes on to
        // the caller.
        if (label.isEditing())
            label.cancel();
        throw;
    }
    const qint64 key = label.fieldByName("AUTO_BARBILGI_NO").asInteger();
    // Runs while the label tables are still open; they close after it returns.
    if (steps.showLabelCard)
        steps.showLabelCard(key);
    return key;
}

} // namespace stock
