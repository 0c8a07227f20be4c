/*
 * Fills the barcode label print list from stock cards. The caller hands over a set of card keys;
 * the company's texts are read once, then the stock table is stood on one card after another, and
 * the current card is written as one label row or as one row per variant. A label is looked up by
 * its card and variant numbers before it is written, so a repeated transfer refreshes rows instead
 * of doubling them. The price functions only read and format, taking the value from one data set
 * and the display format from another.
 */
#include "stock/label_transfer.h"

#include <QLocale>
#include <algorithm>

#include "accounts/store.h"
#include "core/data/active_company.h"
#include "core/data/data_modules.h"
#include "core/helpers/rounding.h"
#include "db/query.h"
#include "db/table.h"
#include "stock/card_walk.h"
#include "stock/field_names.h"

namespace stock {

namespace {

// The barcode of a card's row: the card's own (NUMBER1 = -1), or for a variant the one tied to it,
// else the card's own. Empty when there is none.
QString barcodeOf(const db::Database& database, const QVariant& stockNo, const QVariant& variantNo)
{
    // The comparison in ORDER BY gives 0 for a variant's barcode and 1 for the card's own, so the
    // variant's sorts first. With rows for -1 and 7 and variant 7 asked, the row of 7 wins; among
    // equals the lowest AUTO_BARKODNO does.
    db::Query q(database,
                QStringLiteral("SELECT BARKOD_NUMARASI FROM s_barkod WHERE BARKOD_STOKNO = ?1 AND "
                               "NUMBER1 IN (?2, -1) AND BARKOD_NUMARASI IS NOT NULL "
                               "ORDER BY (NUMBER1 = -1), AUTO_BARKODNO LIMIT 1"));
    q.addBindValue(stockNo);
    q.addBindValue(variantNo.isNull() ? QVariant(-1) : variantNo);
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString();
}

// A copy of one sh_bky row. The number stays a QVariant because it goes on as a locate key, a
// field value and a query bind.
struct VariantRow {
    QVariant number;
    QString colour, size;
    double remaining = 0;
};

std::vector<VariantRow> variantsOf(const db::Database& database, const QVariant& stockNo)
{
    // The rows are copied out in full, so the query is finished before the caller posts any label.
    std::vector<VariantRow> rows;
    db::Query q(database,
                QStringLiteral("SELECT AUTO_SH_AYRINTINO, RENK, BEDENNO, KALAN_MIKTAR FROM sh_bky "
                               "WHERE STOKNO = ? ORDER BY AUTO_SH_AYRINTINO"));
    q.addBindValue(stockNo);
    q.open();
    for (q.first(); !q.eof(); q.next())
        rows.push_back({q.field(0).value(), q.field(1).asString(), q.field(2).asString(), q.field(3).asFloat()});
    return rows;
}

// Locates the row of (card, variant) or inserts it, fills it and posts it.
void writeRow(db::Table& labels, const db::Table& card, const LabelCompany& company, const VariantRow* variant)
{
    const QVariant stockNo = card.fieldByName("AUTO_STOKNO").value();
    const QVariant variantNo = variant ? variant->number : QVariant(-1.0);
    // The two key fields are written only on insert; a row that was found already carries them.
    if (labels.locate(QStringLiteral("NUMBER10;NUMBER9"), {stockNo, variantNo})) {
        labels.edit();
    } else {
        labels.insert();
        labels.fieldByName(fields::kLabelStockNo).setValue(stockNo);
        labels.fieldByName(fields::kLabelVariantNo).setValue(variantNo);
    }
    auto set = [&labels](const char* name, const QVariant& v) { labels.fieldByName(QLatin1String(name)).setValue(v); };
    // A card row asks with a null variant number, which becomes -1 in the query. When no barcode
    // is found, Numarasi is not written, so a refreshed row keeps the one it had.
    const QString barcode = barcodeOf(card.database(), stockNo, variant ? variant->number : QVariant());
    if (!barcode.isEmpty())
        set("Numarasi", barcode);
    set("YAZI_METNI_1", company.name);
    set("YAZI_METNI_2", card.fieldByName("CINSI").asString());
    set("YAZI_METNI_3", labelSalePrice(card, 1, company.ownSymbol, card));
    set("YAZI_METNI_4", labelSalePrice(card, 2, company.ownSymbol, card));
    set("YAZI_METNI_5", card.fieldByName("STOKKODU").asString());
    set("YAZI_METNI_6", card.fieldByName("GRUBU").asString());
    set("YAZI_METNI_7", card.fieldByName("TURU").asString());
    // The copies follow the remaining quantity within 1 and the maximum: 0 or -3 gives 1, 12 stays
    // 12, 250000 gives 100000. A card row leaves both of these fields untouched.
    if (variant) {
        set("YAZI_METNI_8", variant->colour + QLatin1Char(' ') + variant->size);
        set("BASKI_ADEDI", std::clamp(variant->remaining, 1.0, double(kMaxLabelCopies)));
    }
    set("YAZI_METNI_9", labelPurchasePrice(card, card));
    set("YAZI_METNI_10", company.web);
    labels.post();
}

} // namespace

LabelCompany labelCompany(core::TData& data)
{
    // The currency symbol is set before the company is looked for, so it is there even when no
    // active company is found; name and web then stay empty.
    LabelCompany company;
    company.ownSymbol = accounts::ownCurrencySymbol();
    if (core::locateActiveCompany(data)) {
        const db::Table& isyeri = data.isyeri();
        company.name = isyeri.fieldByName(fields::kCompanyLabelName).asString();
        if (company.name.isEmpty())
            company.name = isyeri.fieldByName("ADI").asString();
        company.web = isyeri.fieldByName("WEB").asString();
    }
    return company;
}

QString labelPrice(const db::DataSet& card, const QString& field, const db::DataSet& shownAs)
{
    // A null price is formatted as 0, so that the label shows a zero price and not a blank.
    const db::Field& price = card.fieldByName(field);
    const double value = price.isNull() ? 0.0 : price.asFloat();
    return shownAs.fieldByName(field).displayTextOf(QVariant(value));
}

QString labelSalePrice(const db::DataSet& card, int level, const QString& ownSymbol, const db::DataSet& shownAs)
{
    const bool foreign = card.fieldByName("DOVIZFIYATLARINI_KULLAN").asBoolean();
    // The level becomes the end of the field name: level 2 reads DOVIZ_SATIS_2 on a card priced in
    // foreign currency, else KPB_SATIS_2. It is not checked here, so it must name an existing
    // level.
    const QString field =
        (foreign ? QStringLiteral("DOVIZ_SATIS_") : QStringLiteral("KPB_SATIS_")) + QString::number(level);
    const QString symbol = foreign ? card.fieldByName("DOVIZ_PARASIMGE").asString() : ownSymbol;
    return labelPrice(card, field, shownAs) + QLatin1Char(' ') + symbol;
}

QString labelPurchasePrice(const db::DataSet& card, const db::DataSet& shownAs)
{
    const bool foreign = card.fieldByName("DOVIZFIYATLARINI_KULLAN").asBoolean();
    return labelPrice(card, foreign ? QStringLiteral("DOVIZ_ALIS") : QStringLiteral("KPB_ALIS"), shownAs);
}

BulkResult transferToLabels(core::TData& data, db::Table& stok, const std::vector<QVariant>& keys, bool variants)
{
    const LabelCompany company = labelCompany(data);
    db::Table& labels = data.bar_bilgi();
    return walkCards(stok, keys, QStringLiteral("Barkod Listesine Aktarılıyor..."), [&](db::Table& card) {
        try {
            if (!variants) {
                writeRow(labels, card, company, nullptr);
                return true;
            }
            const std::vector<VariantRow> rows = variantsOf(card.database(), card.fieldByName("AUTO_STOKNO").value());
            for (const VariantRow& row : rows)
                writeRow(labels, card, company, &row);
            // Tells the walk whether the card gave at least one label.
            return !rows.empty();
        } catch (...) {
            // A failure can come between edit or insert and post. The half-filled row is dropped
            // before the exception goes on; rows already posted for the same card are not taken
            // back here.
            if (labels.isEditing())
                labels.cancel();
            throw;
        }
    });
}

} // namespace stock
