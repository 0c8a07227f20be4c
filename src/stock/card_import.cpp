/*
 * Imports stock cards from the rows of a spreadsheet, inserting new cards or updating those found
 * by a key, and adds their barcodes. importCards looks up fields and columns once, then gives
 * core::runImport two callbacks: writeRow stores one row's card and then its barcode, and
 * cancelRow drops whatever edit is still open. While the run lasts, stok_excelden_aktariliyor is
 * set, which makes the barcode rules skip refreshing the other views; importCards refreshes them
 * itself afterwards. The table kKeys links each key with its word and its field, and the small
 * lookup functions all read it.
 */
#include "stock/card_import.h"

#include "core/data/data_modules.h"
#include "db/controls_held.h"
#include "db/query.h"
#include "db/table.h"
#include "stock/field_names.h"
#include "stock/stock_state.h"

namespace stock {

namespace {

using core::CellKind;

const QString kStockNo = QStringLiteral("AUTO_STOKNO");

// word is the key's name as text, field the import field whose column holds the key. They are
// separate because the barcode key's word is BARKODNO while its field is kBarcodeField.
struct KeyInfo {
    CardImportKey key;
    const char* word;
    const char* field;
};

constexpr KeyInfo kKeys[] = {
    {CardImportKey::StockCode, "STOKKODU", "STOKKODU"},
    {CardImportKey::Barcode, "BARKODNO", kBarcodeField},
    {CardImportKey::Name, "CINSI", "CINSI"},
    {CardImportKey::SpecialCode1, "OZKOD1", "OZKOD1"},
    {CardImportKey::SpecialCode2, "OZKOD2", "OZKOD2"},
};

// The first card (in the order of their keys) whose field holds exactly the text. The collated
// term lets the field's index find the candidates; the plain one keeps the comparison exact.
QVariant cardWith(const db::Database& database, const QString& field, const QString& text)
{
    // The collation only decides which rows become candidates; the plain comparison in the same
    // query has the last word.
    const QString collation = field == QLatin1String("CINSI") ? QStringLiteral("TR_NOCASE") : QStringLiteral("TR");
    // The column name goes into the SQL as text because a name cannot be bound, so callers pass
    // only the fixed names from kKeys or kStockNo. The searched text itself is bound, once for
    // each comparison.
    db::Query q(database,
                QStringLiteral("SELECT AUTO_STOKNO FROM stok WHERE %1 COLLATE %2 = ? AND %1 = ? "
                               "ORDER BY AUTO_STOKNO LIMIT 1")
                    .arg(field, collation));
    q.addBindValue(text);
    q.addBindValue(text);
    q.open();
    // An invalid value means "no such card"; importCards tests it with isValid().
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

// The card of the first barcode row with exactly this number.
QVariant barcodeCard(const db::Database& database, const QString& number)
{
    db::Query q(database,
                QStringLiteral("SELECT BARKOD_STOKNO FROM s_barkod WHERE BARKOD_NUMARASI COLLATE TR = ? "
                               "AND BARKOD_NUMARASI = ? ORDER BY AUTO_BARKODNO LIMIT 1"));
    q.addBindValue(number);
    q.addBindValue(number);
    q.open();
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

bool cardHasBarcode(const db::Database& database, const QVariant& stockNo, const QString& number)
{
    db::Query q(database,
                QStringLiteral("SELECT 1 FROM s_barkod WHERE BARKOD_STOKNO = ? AND "
                               "BARKOD_NUMARASI COLLATE TR = ? AND BARKOD_NUMARASI = ? LIMIT 1"));
    q.addBindValue(stockNo);
    q.addBindValue(number);
    q.addBindValue(number);
    q.open();
    return !q.isEmpty();
}

// The mapped fields in writing order, with their columns (looked up once per run).
struct MappedField {
    // Belongs to stok, which importCards opens before it collects these pointers.
    db::Field* field;
    CellKind kind;
    int column;
    QString caption;
};

} // namespace

const std::vector<CardImportField>& cardImportFields()
{
    // The order matters: importCards walks this list, so it is also the order in which a row's
    // fields are assigned. Captions are not unique ("Alış Fiyatı" stands for both KPB_ALIS and
    // DOVIZ_ALIS), so look an entry up by its field name.
    static const std::vector<CardImportField> fields = {
        {"CINSI", "Adı / Cinsi", CellKind::Text, 0},
        {"BIRIMI", "Birimi", CellKind::Text, 0},
        {"TURU", "Türü", CellKind::Text, 0},
        {"GRUBU", "Grubu", CellKind::Text, 0},
        {"STOKKODU", "Stok Kodu", CellKind::Text, 0},
        {"OZKOD1", "Özel Kod1", CellKind::Text, 0},
        {"OZKOD2", "Özel Kod2", CellKind::Text, 0},
        {"ACIKLAMA", "Açıklama", CellKind::Text, 0},
        {kBarcodeField, "Barkod Numarası", CellKind::Text, 0},
        {"ALTLIMIT", "Minimum Miktar", CellKind::Number, 1},
        {"USTLIMIT", "Maximum Miktar", CellKind::Number, 1},
        {"KALITE", "Kalitesi", CellKind::Text, 1},
        {"YERNO", "Yer No", CellKind::Text, 1},
        {"RAFNO", "Raf No", CellKind::Text, 1},
        {"IMALTARIHI", "İmal Tarihi", CellKind::Date, 1},
        {"SONKULTARIHI", "Son Kull. Tarihi", CellKind::Date, 1},
        {"KAYITTARIHI", "Kayıt Tarihi", CellKind::Date, 1},
        {"TOPTANCISI", "Toptancısı", CellKind::Text, 1},
        {"KPB_ALIS", "Alış Fiyatı", CellKind::Number, 2},
        {"KPB_SATIS_1", "Satış Fiyatı", CellKind::Number, 2},
        {"KPB_SATIS_2", "Satış Fiyatı-2", CellKind::Number, 2},
        {"KPB_SATIS_3", "Satış Fiyatı-3", CellKind::Number, 2},
        {"KPB_SATIS_4", "Satış Fiyatı-4", CellKind::Number, 2},
        {"DOVIZ_PARASIMGE", "Dvz.Simgesi", CellKind::Text, 2},
        {"DOVIZ_ALIS", "Alış Fiyatı", CellKind::Number, 2},
        {"DOVIZ_SATIS_1", "Satış Fiyatı", CellKind::Number, 2},
        {"DOVIZ_SATIS_2", "Satış Fiyatı-2", CellKind::Number, 2},
        {"DOVIZ_SATIS_3", "Satış Fiyatı-3", CellKind::Number, 2},
        {"DOVIZ_SATIS_4", "Satış Fiyatı-4", CellKind::Number, 2},
        {"A_KDV", "Alış Kdvsi %", CellKind::Number, 2},
        {"S_KDV", "Satış Kdvsi %", CellKind::Number, 2},
        {"A_ISK", "Alış Faturası İsk.%", CellKind::Number, 2},
        {"S_ISK", "Satış Faturası İsk.%", CellKind::Number, 2},
    };
    return fields;
}

QString cardImportKeyWord(CardImportKey key)
{
    for (const KeyInfo& k : kKeys)
        if (k.key == key)
            return QLatin1String(k.word);
    return {};
}

// The match is exact, including case: "STOKKODU" is found, "stokkodu" gives no key.
std::optional<CardImportKey> cardImportKeyOf(const QString& word)
{
    for (const KeyInfo& k : kKeys)
        if (word == QLatin1String(k.word))
            return k.key;
    return std::nullopt;
}

const char* cardImportKeyField(CardImportKey key)
{
    for (const KeyInfo& k : kKeys)
        if (k.key == key)
            return k.field;
    return "";
}

// Offers just the keys whose field has a column, in the order of kKeys and not of the map: with
// columns for CINSI and STOKKODU the result is STOKKODU, CINSI.
QStringList cardImportKeyWords(const std::map<QString, int>& columns)
{
    QStringList words;
    for (const KeyInfo& k : kKeys)
        if (columns.count(QLatin1String(k.field)))
            words << QLatin1String(k.word);
    return words;
}

core::ImportOutcome importCards(core::TData& data, platform::SpreadsheetRowReader& sheet,
                                const CardImportSettings& settings, bool update,
                                const std::function<bool(int done)>& progress)
{
    db::Table& stok = data.stok();
    db::Table& barcodes = data.s_barkod();
    const db::Database database = stok.database();
    if (!stok.isActive())
        stok.open();
    if (!barcodes.isActive())
        barcodes.open();

    std::vector<MappedField> mapped;
    // 0 means that no barcode column is mapped; the barcode step of writeRow is then skipped.
    int barcodeColumn = 0;
    QString barcodeCaption;
    for (const CardImportField& f : cardImportFields()) {
        const auto at = settings.columns.find(QLatin1String(f.field));
        if (at == settings.columns.end())
            continue;
        // The barcode is kept out of the mapped list because it belongs to s_barkod, not stok, and
        // can be written only after the card is posted.
        if (QLatin1String(f.field) == QLatin1String(kBarcodeField)) {
            barcodeColumn = at->second;
            barcodeCaption = QString::fromUtf8(f.caption);
        } else {
            mapped.push_back(
                {&stok.fieldByName(QLatin1String(f.field)), f.kind, at->second, QString::fromUtf8(f.caption)});
        }
    }
    const QString keyField = QLatin1String(cardImportKeyField(settings.key));
    const auto keyAt = settings.columns.find(keyField);
    const int keyColumn = keyAt == settings.columns.end() ? 0 : keyAt->second;

    // The detail views of the cards follow once the run is over, not at every card.
    const db::ControlsHeld held(stok);

    db::Field& batchField = stok.fieldByName(fields::kImportBatch);
    db::Field& stockNoField = stok.fieldByName(kStockNo);
    db::Field& barcodeField = barcodes.fieldByName(QLatin1String(kBarcodeField));

    core::ImportRun run;
    run.title = QStringLiteral("LÜTFEN BEKLEYİN..   EXCELDEN STOK LİSTESİ ALINIYOR..");
    run.firstRow = settings.firstRow;
    run.lastRow = settings.lastRow;
    run.batchSize = settings.transactionRows;
    run.progress = progress;
    run.codeSettings = &data.i_ayar();
    // A row can fail in the card or in its barcode, so both tables are checked, the barcode before
    // the card it belongs to.
    run.cancelRow = [&stok, &barcodes] {
        if (barcodes.isEditing())
            barcodes.cancel();
        if (stok.isEditing())
            stok.cancel();
    };
    run.writeRow = [&](core::ImportRow& row) {
        bool editing = false;
        // Only an update run looks for an existing card. An empty key becomes a new card if
        // addEmptyKey is set, and an unknown key becomes one if addMissing is set; otherwise the
        // row is left out by returning false. Without update, each row is inserted and the key is
        // not read.
        if (update) {
            const QString key = row.text(keyColumn);
            QVariant found;
            if (key.isEmpty()) {
                if (!settings.addEmptyKey)
                    return false;
            } else {
                if (settings.key == CardImportKey::Barcode) {
                    const QVariant owner = barcodeCard(database, key);
                    // A barcode row can name a card that is not in stok. The owner is looked up
                    // there first, because locate() below would fail for it and throw.
                    if (owner.isValid())
                        found = cardWith(database, kStockNo, owner.toString()).isValid() ? owner : QVariant();
                    if (!owner.isValid() && !settings.addMissing)
                        return false;
                } else {
                    found = cardWith(database, keyField, key);
                    if (!found.isValid() && !settings.addMissing)
                        return false;
                }
            }
            if (found.isValid()) {
                // The query above reads the table, while locate() searches the view. If the view
                // does not have the card, the row fails here instead of being inserted as a second
                // card.
                if (!stok.locate(kStockNo, {found}))
                    throw std::runtime_error("stock card not found");
                stok.edit();
                editing = true;
            }
        }
        if (!editing)
            stok.insert();
        for (const MappedField& m : mapped)
            row.assign(*m.field, m.column, m.kind, m.caption);
        row.readingDone();
        // Inserted and updated cards alike get the run's batch number.
        batchField.setAsFloat(settings.batchNumber);
        // Has to come before the barcode: the insert rule of s_barkod refuses a barcode for a card
        // still in insert state when the card form flag is set.
        stok.post();
        if (barcodeColumn > 0) {
            const QString number = row.text(barcodeColumn).trimmed();
            // An empty barcode cell adds no barcode row.
            if (!number.isEmpty() && !(editing && cardHasBarcode(database, stockNoField.value(), number))) {
                barcodes.insert();
                row.assign(barcodeField, barcodeColumn, CellKind::Text, barcodeCaption);
                row.readingDone();
                barcodes.post();
            }
        }
        return true;
    };
    core::ImportOutcome outcome;
    {
        // The inner block ends the flag's life before the views are refreshed, also when runImport
        // throws.
        const platform::FlagGuard importing(stok_excelden_aktariliyor);
        outcome = core::runImport(database, sheet, run);
    }
    // The views the card and barcode rules left alone while the cards arrived.
    for (db::Table* view : {&data.stok_2(), &data.s_barkod_2(), &data.s_barkod_3()})
        if (view->isActive() && !view->isEditing())
            view->refresh();
    return outcome;
}

} // namespace stock
