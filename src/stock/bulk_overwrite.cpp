/*
 * Writes one set of field values onto many stock cards and can add each card's stock code as a
 * barcode. overwriteRefusal judges the choices alone, without looking at a card, and
 * overwriteCards does not call it, so a caller has to ask it first. The work on one card is a
 * callback handed to walkCards together with the view and the keys.
 */
#include "stock/bulk_overwrite.h"

#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "db/query.h"
#include "db/table.h"
#include "stock/card_walk.h"

namespace stock {

namespace {

const QString kForeign = QStringLiteral("DOVIZFIYATLARINI_KULLAN");
const QString kSymbol = QStringLiteral("DOVIZ_PARASIMGE");

bool hasBarcode(const db::Database& database, const QVariant& stockNo, const QString& barcode)
{
    db::Query q(database,
                QStringLiteral("SELECT 1 FROM s_barkod WHERE BARKOD_STOKNO = ? AND "
                               "BARKOD_NUMARASI = ? COLLATE TR LIMIT 1"));
    q.addBindValue(stockNo);
    q.addBindValue(barcode);
    q.open();
    return !q.isEmpty();
}

} // namespace

// Tells "set this field to blank" from "leave it alone": a field chosen with a null value is still
// applied, which value() on its own cannot show.
bool CardOverwrite::applies(const QString& field) const
{
    for (const auto& [name, v] : fields)
        if (name == field)
            return true;
    return false;
}

// Relies on a field being listed once: this takes the first entry of a name, while overwriteCards
// writes the pairs in order.
QVariant CardOverwrite::value(const QString& field) const
{
    for (const auto& [name, v] : fields)
        if (name == field)
            return v;
    return {};
}

QString overwriteRefusal(const CardOverwrite& overwrite)
{
    if (overwrite.fields.empty() && !overwrite.codeAsBarcode)
        return QStringLiteral("Değiştirilmesi İçin Hiçbir Alan Seçmediniz!");
    const QString symbol = overwrite.value(kSymbol).toString();
    // Only the symbol applied in this run counts. Switching foreign prices on without the symbol
    // box is refused even if the cards already hold a symbol.
    if (overwrite.applies(kForeign) && overwrite.value(kForeign).toBool()
        && (!overwrite.applies(kSymbol) || symbol.isEmpty()))
        return QStringLiteral("Döviz Fiyatları kullanılacaksa, Döviz simgesi belirtilmelidir.");
    // A blank symbol gets through here, so a run may clear the symbol as long as it does not also
    // switch foreign prices on.
    if (overwrite.applies(kSymbol) && !symbol.isEmpty() && !accounts::isKnownCurrency(symbol))
        return QStringLiteral("Belirttiğiniz döviz simgesi döviz kayıtlarınızda mevcut değil.");
    return {};
}

BulkResult overwriteCards(core::TData& data, db::Table& stok, const std::vector<QVariant>& keys,
                          const CardOverwrite& overwrite)
{
    db::Table& barcodes = data.s_barkod();
    return walkCards(stok, keys, QStringLiteral("Stoklar Güncelleniyor..."), [&](db::Table& card) {
        // Read before the post: a card that leaves the list's filter by its change takes the
        // view's cursor elsewhere.
        const QVariant stockNo = card.fieldByName("AUTO_STOKNO").value();
        const QString code = card.fieldByName("STOKKODU").asString();
        if (!overwrite.fields.empty()) {
            card.edit();
            for (const auto& [name, v] : overwrite.fields)
                card.fieldByName(name).setValue(v);
        }
        // The card is stored first, so that its barcode is added to the stored card.
        if (card.isEditing())
            card.post();
        // The test covers this card's barcodes, so a repeated run adds no second row. The same
        // number on another card is left to the duplicate check that runs when the barcode is
        // posted.
        if (overwrite.codeAsBarcode && !code.isEmpty() && !hasBarcode(card.database(), stockNo, code)) {
            barcodes.insert();
            barcodes.fieldByName("BARKOD_STOKNO").setValue(stockNo);
            barcodes.fieldByName("BARKOD_NUMARASI").setAsString(code);
            try {
                barcodes.post();
            } catch (...) {
                // A refused post leaves the new row pending. It is dropped here so that s_barkod
                // does not stay in insert state, and the refusal then goes on to walkCards.
                if (barcodes.isEditing())
                    barcodes.cancel();
                throw;
            }
        }
        return true;
    });
}

} // namespace stock
