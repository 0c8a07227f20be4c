/*
 * Builds the criteria of the label list and carries out the batch work on the rows bar_bilgi
 * currently lists. Changes to existing rows go through forEachListed, which fixes the set of rows
 * before the first one is touched, and run inside one transaction committed after the last row.
 * The setters, fillEmptyCopies and refreshListedFromStock post a pending edit first;
 * createSerialLabels and deleteListed drop it. listedLabels copies the rows into records, whose
 * copies labelTotal adds up.
 */
#include "labels/label_list.h"

#include <cmath>

#include "core/data/data_modules.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "labels/label_state.h"
#include "labels/sheet_builder.h"
#include "stock/field_names.h"
#include "stock/label_transfer.h"
#include "ui/criteria_builder.h"

namespace labels {

static_assert(kMaxCopies == stock::kMaxLabelCopies, "one limit of copies for every writer of the list");

namespace {

using platform::appState;

void refreshOtherViews(core::TData& data)
{
    for (db::Table* view : {&data.bar_bilgi_arama(), &data.bar_bilgi2()})
        if (view->isActive())
            view->refresh();
}

// A bulk change of the listed rows: the flag, one transaction, the other views refreshed once.
void bulk(core::TData& data, const std::function<void(db::Table&)>& change)
{
    db::Table& list = data.bar_bilgi();
    // Saves what was being typed before the run starts; this post lies outside the transaction
    // below.
    if (list.isEditing())
        list.post();
    // Declared before the transaction, so it is destroyed after it: the views are refreshed once
    // the transaction has ended, also when a row throws.
    struct Refresh {
        core::TData& data;
        ~Refresh() { refreshOtherViews(data); }
    } refresh{data};
    db::Transaction transaction(list.database());
    forEachListed(list, [&](db::Table& row) {
        row.edit();
        change(row);
        row.post();
    });
    transaction.commit();
}

} // namespace

void buildLabelFilter(ui::CriteriaBuilder& b, const LabelListCriteria& c)
{
    b.from(QStringLiteral("AUTO_BARBILGI_NO"), c.autoFrom);
    b.to(QStringLiteral("AUTO_BARBILGI_NO"), c.autoTo);
    b.exact(QStringLiteral("Formati"), c.symbology);
    b.exact(QStringLiteral("Grubu"), c.group);
    b.prefix(QStringLiteral("Numarasi"), c.number);
    for (int n = 1; n <= 10; ++n)
        b.prefix(QStringLiteral("YAZI_METNI_%1").arg(n), c.texts[static_cast<size_t>(n - 1)]);
    b.exact(QString::fromLatin1(stock::fields::kLabelStockNo), c.stockNo);
    // 1 lists the ticked rows, 2 those not ticked; any other value adds no condition.
    if (c.selection == 1)
        b.fixed(QStringLiteral("SECILDI =True"), {{QStringLiteral("SECILDI"), db::FilterTerm::Op::Equal, true}});
    else if (c.selection == 2)
        b.fixed(QStringLiteral("SECILDI <>True"), {{QStringLiteral("SECILDI"), db::FilterTerm::Op::NotEqual, true}});
}

void forEachListed(db::Table& list, const std::function<void(db::Table&)>& work)
{
    // The keys are collected first because the work can take a row out of the list: deleting rows,
    // or unticking them while only ticked ones are listed, would disturb a plain walk with next().
    std::vector<QVariant> keys;
    for (list.first(); !list.eof(); list.next())
        keys.push_back(list.fieldByName("AUTO_BARBILGI_NO").value());
    // A row that can no longer be found is passed over.
    for (const QVariant& key : keys)
        if (list.locate(QStringLiteral("AUTO_BARBILGI_NO"), {key}))
            work(list);
    // The cursor ends on the first row, not where it stood before the call.
    list.first();
}

void tickListed(core::TData& data, bool ticked)
{
    bulk(data, [ticked](db::Table& row) { row.fieldByName("SECILDI").setAsBoolean(ticked); });
}

void setListedCopies(core::TData& data, int copies)
{
    bulk(data, [copies](db::Table& row) { row.fieldByName("BASKI_ADEDI").setAsFloat(copies); });
}

void fillEmptyCopies(core::TData& data)
{
    db::Table& list = data.bar_bilgi();
    if (list.isEditing())
        list.post();
    struct Refresh {
        core::TData& data;
        ~Refresh() { refreshOtherViews(data); }
    } refresh{data};
    db::Transaction transaction(list.database());
    // Does not go through bulk, which would edit each listed row: here a row that has a value, 0
    // included, is never put into edit.
    forEachListed(list, [](db::Table& row) {
        if (!row.fieldByName("BASKI_ADEDI").isNull())
            return;
        row.edit();
        row.fieldByName("BASKI_ADEDI").setAsFloat(1);
        row.post();
    });
    transaction.commit();
}

void setListedSymbology(core::TData& data, const QString& symbology)
{
    bulk(data, [&symbology](db::Table& row) { row.fieldByName("Formati").setAsString(symbology); });
}

void setListedText(core::TData& data, int n, const QString& value)
{
    bulk(data,
         [n, &value](db::Table& row) { row.fieldByName(QStringLiteral("YAZI_METNI_%1").arg(n)).setAsString(value); });
}

std::vector<LabelRecord> listedLabels(db::Table& list)
{
    std::vector<LabelRecord> records;
    for (list.first(); !list.eof(); list.next()) {
        LabelRecord r = readRecord(list);
        // An empty number of copies counts as one in the record; the table keeps its empty field.
        if (!r.copies.isValid() || r.copies.isNull())
            r.copies = 1;
        records.push_back(std::move(r));
    }
    list.first();
    return records;
}

int labelTotal(const std::vector<LabelRecord>& records)
{
    int total = 0;
    for (const LabelRecord& r : records)
        total += copiesOf(r.copies);
    return total;
}

namespace {

// The bound of 1e15 keeps the cast to qint64 in range; 12.0 gives "12" and 12.5 gives "12,5".
QString shortest(double value)
{
    // Whole numbers without a decimal separator; others in their shortest form with the decimal comma.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    // Fifteen significant digits drop the noise of binary fractions: 0.1 * 3 gives "0,3".
    return QString::number(value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// `digits` is a minimum: 7 at four digits becomes "0007", while 12345 stays whole.
QString padded(const QString& number, int digits)
{
    return number.size() >= digits ? number : QString(digits - number.size(), QLatin1Char('0')) + number;
}

} // namespace

// Each number is computed from the start, not from the one before: prefix "A", start 98, step 5
// and four digits give A0098 at index 0 and A0103 at index 1.
QString serialNumber(const SerialRun& run, int index)
{
    return run.prefix + padded(shortest(run.start + run.step * index), run.digits) + run.suffix;
}

// Pads the start as typed, without reading it as a number, so zeros typed in front stay.
QString firstSerialNumber(const QString& prefix, const QString& typedStart, int digits, const QString& suffix)
{
    return prefix + padded(typedStart, digits) + suffix;
}

int createSerialLabels(core::TData& data, const SerialRun& run, const std::function<void(int)>& progress)
{
    db::Table& list = data.bar_bilgi();
    if (list.isEditing())
        list.cancel();
    // The whole run shares one transaction, and the commit is reached only when each row was
    // posted.
    db::Transaction transaction(list.database());
    int written = 0;
    for (int i = 0; i < run.count; ++i) {
        if (progress)
            progress(i + 1);
        list.insert();
        for (int n = 1; n <= 10; ++n)
            list.fieldByName(QStringLiteral("YAZI_METNI_%1").arg(n)).setAsString(run.texts[static_cast<size_t>(n - 1)]);
        list.fieldByName("BASKI_ADEDI").setAsFloat(run.copies);
        list.fieldByName("Grubu").setAsString(run.batch);
        // Without a symbology the field keeps what the new row came with.
        if (!run.symbology.isEmpty())
            list.fieldByName("Formati").setAsString(run.symbology);
        list.fieldByName("Numarasi").setAsString(serialNumber(run, i));
        list.post();
        ++written;
    }
    transaction.commit();
    return written;
}

int refreshListedFromStock(core::TData& data)
{
    db::Table& list = data.bar_bilgi();
    if (list.isEditing())
        list.post();
    // Read once before the loop, as the company's name, web text and symbol are the same for each
    // row.
    const stock::LabelCompany company = stock::labelCompany(data);
    const db::Database database = list.database();
    db::Transaction transaction(database);
    int written = 0;
    forEachListed(list, [&](db::Table& row) {
        const db::Field& stockNo = row.fieldByName(stock::fields::kLabelStockNo);
        // Rows without a stock number, and below those whose stock card is not found, return
        // before the edit: they keep their texts and are not counted.
        if (stockNo.isNull())
            return;
        db::Query card(database,
                       QStringLiteral("SELECT CINSI, DOVIZFIYATLARINI_KULLAN, DOVIZ_PARASIMGE, KPB_SATIS_1, "
                                      "KPB_SATIS_2, DOVIZ_SATIS_1, DOVIZ_SATIS_2, KPB_ALIS, DOVIZ_ALIS, "
                                      "FIYATLARA_KDV_DHL_HRC, S_KDV, STOKKODU, GRUBU, TURU, OZKOD1 FROM stok "
                                      "WHERE AUTO_STOKNO = ?"));
        card.addBindValue(stockNo.value());
        card.open();
        if (card.isEmpty())
            return;
        // Takes the barcode with the lowest AUTO_BARKODNO; a stock without one gets an empty
        // Numarasi.
        db::Query barcode(database,
                          QStringLiteral("SELECT BARKOD_NUMARASI FROM s_barkod WHERE BARKOD_STOKNO = ? "
                                         "ORDER BY AUTO_BARKODNO LIMIT 1"));
        barcode.addBindValue(stockNo.value());
        barcode.open();
        // The number and all ten texts are overwritten, typed ones too; the copies, the tick,
        // Formati and Grubu are not touched.
        row.edit();
        const auto set = [&row](const char* name, const QString& value) {
            row.fieldByName(QLatin1String(name)).setAsString(value);
        };
        set("Numarasi", barcode.isEmpty() ? QString() : barcode.field(0).asString());
        set("YAZI_METNI_1", company.name);
        set("YAZI_METNI_2", card.fieldByName("CINSI").asString());
        set("YAZI_METNI_3", stock::labelSalePrice(card, 1, company.ownSymbol, data.stok()));
        set("YAZI_METNI_4", stock::labelSalePrice(card, 2, company.ownSymbol, data.stok()));
        set("YAZI_METNI_9", stock::labelPurchasePrice(card, data.stok()));
        set("YAZI_METNI_5", card.fieldByName("STOKKODU").asString());
        set("YAZI_METNI_6", card.fieldByName("GRUBU").asString());
        set("YAZI_METNI_7", card.fieldByName("TURU").asString());
        set("YAZI_METNI_8", card.fieldByName("OZKOD1").asString());
        set("YAZI_METNI_10", company.web);
        row.post();
        ++written;
    });
    transaction.commit();
    return written;
}

int deleteListed(core::TData& data, bool tickedOnly)
{
    db::Table& list = data.bar_bilgi();
    if (list.isEditing())
        list.cancel();
    db::Transaction transaction(list.database());
    int deleted = 0;
    forEachListed(list, [&](db::Table& row) {
        if (tickedOnly && !row.fieldByName("SECILDI").asBoolean())
            return;
        // Deletes without a question for each row, so any confirmation has to come before this
        // call.
        row.remove(db::DeleteQuestion::None);
        ++deleted;
    });
    transaction.commit();
    return deleted;
}

} // namespace labels
