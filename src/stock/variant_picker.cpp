/*
 * Supports the choice of a stock variant: it gathers names and builds the filter for the variant
 * rows, sums open orders per row, and hands the chosen variant to document rows or a label.
 * Delivery runs from deliverVariantToDocuments through deliverTo, which calls a registered opener,
 * puts the receiver into edit and writes the five texts. The openers sit in one shared map, so
 * setVariantLineOpener has to run before a delivery that relies on it. openOrderTotals reads
 * column aliases set by openOrderLines, so that query must be opened first.
 */
#include "stock/variant_picker.h"

#include <QHash>
#include <cmath>

#include "core/data/data_modules.h"
#include "core/settings/program_options.h"
#include "db/filter.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "stock/quantity.h"
#include "stock/stock_state.h"
#include "ui/messages.h"

namespace stock {

namespace {

// The search is case-sensitive, so "Depo1" and "DEPO1" are both offered, in line with the exact
// comparison of variants.
void appendOnce(QStringList& list, const QString& text)
{
    if (!text.isEmpty() && !list.contains(text))
        list << text;
}

// The condition that one variant text of f_hrkt equals the row's (a blank equals a blank).
QString sameText(const char* field)
{
    // IS treats two NULLs as equal; with = the result would be NULL and orders of a variant with a
    // blank text would drop out of the sum.
    return QStringLiteral("f.%1 IS sh_bky.%1 COLLATE TR").arg(QLatin1String(field));
}

QString openOrderSum(bool sales)
{
    // SUM over no rows is NULL, hence the COALESCE to 0. A line whose FAT_TURU is NULL counts as a
    // purchase.
    return QStringLiteral("COALESCE((SELECT SUM(f.MIKTAR) FROM f_hrkt f WHERE f.STOKNO = sh_bky.STOKNO AND "
                          "IFNULL(f.FAT_TURU, 0) = %1 AND f.LOGICAL5 = 1 AND %2 AND %3 AND %4 AND %5 AND %6), 0)")
        .arg(sales ? 1 : 0)
        .arg(sameText("DEPONO"), sameText("PARTINO"), sameText("RENK"), sameText("RENKKODU"), sameText("BEDENNO"));
}

// Puts the receiver into edit when it is browsing; true when it is editing or inserting then.
bool editable(db::DataSet* receiver)
{
    // A null receiver, or a dataset that is not a db::Table, fails the cast and is reported as not
    // editable.
    auto* table = dynamic_cast<db::Table*>(receiver);
    if (!table || !table->isActive())
        return false;
    if (table->state() == db::DataSetState::Browse)
        table->edit();
    return table->isEditing();
}

QHash<QString, VariantLineOpener>& lineOpeners()
{
    // Built on first use, so a registration made during static initialisation of another source
    // file still finds a constructed map.
    static QHash<QString, VariantLineOpener> openers;
    return openers;
}

void deliverTo(core::TData& data, const char* source, const Variant& variant)
{
    // An unregistered source yields an empty function, which tests false. The opener runs before
    // the dataset is fetched, so the state checked below is the one it leaves behind.
    if (const VariantLineOpener opener = lineOpeners().value(QLatin1String(source)))
        opener(data);
    db::DataSet* receiver = data.source(QLatin1String(source)).dataSet();
    if (editable(receiver))
        writeVariant(*receiver, variant);
}

QString number(double value)
{
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is shown as 0.3, and 2.0 as 2.
    return QString::number(value, 'g', 15);
}

} // namespace

VariantPickerNames variantPickerNames(core::TData& data, qint64 stockNo)
{
    VariantPickerNames names;
    // A query of its own, so names come from all rows of the card whatever filter is set on
    // sh_bky, and its current row does not move.
    db::Query rows(data.sh_bky().database(),
                   QStringLiteral("SELECT DEPONO, PARTINO, RENK, RENKKODU, BEDENNO FROM sh_bky WHERE STOKNO = ? "
                                  "ORDER BY AUTO_SH_AYRINTINO"));
    rows.addBindValue(stockNo);
    rows.open();
    for (rows.first(); !rows.eof(); rows.next()) {
        const Variant v = variantOf(rows);
        appendOnce(names.renk, v.renk);
        appendOnce(names.renkkodu, v.renkkodu);
        appendOnce(names.partino, v.partino);
        appendOnce(names.depono, v.depono);
        appendOnce(names.bedenno, v.bedenno);
    }
    return names;
}

// With renk "Ma" and hideZero set, the text is RENK='Ma*' AND KALAN_MIKTAR<>'0'. No criteria give
// an empty text.
QString variantPickerFilterText(const VariantPickerCriteria& criteria)
{
    QStringList terms;
    const auto prefix = [&terms](const char* field, const QString& text) {
        if (!text.isEmpty())
            terms << QLatin1String(field) + QLatin1Char('=') + db::quoteFilterText(text + QLatin1Char('*'));
    };
    prefix("RENK", criteria.prefixes.renk);
    prefix("RENKKODU", criteria.prefixes.renkkodu);
    prefix("DEPONO", criteria.prefixes.depono);
    prefix("PARTINO", criteria.prefixes.partino);
    prefix("BEDENNO", criteria.prefixes.bedenno);
    if (criteria.hideZero)
        terms << QStringLiteral("KALAN_MIKTAR<>'0'");
    // These five terms and the separators between them take 92 characters, which count towards
    // kVariantPickerFilterLimit.
    if (criteria.hideScrapDepots)
        for (const char* scrap : {"F-", "FR-", "FİRE", "Fire", "fire"})
            terms << QStringLiteral("DEPONO<>'%1*'").arg(QString::fromUtf8(scrap));
    return terms.join(QLatin1String(" AND "));
}

QString tooManyFilterTermsMessage()
{
    return QStringLiteral("İşlem Başarısız! Çok Fazla Filtre Şartı Girdiniz.");
}

bool applyVariantPickerFilter(db::Table& sh_bky, const VariantPickerCriteria& criteria)
{
    const QString text = variantPickerFilterText(criteria);
    // Measures the finished text, field names and quotes included, before the table is touched, so
    // the earlier filter survives a refusal.
    if (text.size() > kVariantPickerFilterLimit)
        return false;
    sh_bky.setFilter(text);
    sh_bky.setFiltered(true);
    return true;
}

void writeOpenOrderQuantities(core::TData& data, qint64 stockNo)
{
    // Declared outside the inner block so the flag stays set through the commit and the refresh.
    const platform::FlagGuard writing(siparis_miktarlari_yaziliyor);
    db::Table& rows = data.sh_bky();
    {
        db::Transaction transaction(rows.database());
        // One bound value is enough: both sums take the stock number and the variant from the
        // sh_bky row being updated.
        db::Query update(rows.database(),
                         QStringLiteral("UPDATE sh_bky SET NUMBER4 = %1, NUMBER5 = %2 WHERE STOKNO = ?")
                             .arg(openOrderSum(true), openOrderSum(false)));
        update.addBindValue(stockNo);
        update.exec();
        transaction.commit();
    }
    // The update bypasses the open table, so its rows must be read again, after the transaction's
    // block has ended.
    rows.refresh();
}

void openOrderLines(db::Query& query, qint64 stockNo)
{
    query.close();
    // IFNULL guards the name because || with a NULL operand yields NULL, which would blank
    // Ad_Soyad when just one part is missing.
    query.setSql(QStringLiteral(
        "SELECT fh.FAT_TAR AS Tarih, fh.FAT_SAAT AS Saat, f.TICUNV AS Tic_Unvan, "
        "IFNULL(f.ADI, '') || ' ' || IFNULL(f.SOYADI, '') AS Ad_Soyad, fh.CINSI AS Urun_Cinsi, fh.MIKTAR AS Miktar, "
        "fh.BIRIM AS Birim, fh.RENK AS Renk, fh.BEDENNO AS Bedenno, fh.DEPONO AS Depono, fh.KPB_FIYATI AS Birim_Fiyat, "
        "fh.ISK_YUZDE AS Iskonto_Yuzde, fh.KDV_YUZDE AS Kdv_Yuzde, fh.KPB_STR_TOP AS Satir_Toplam, "
        "fh.RENKKODU AS RenkKodu, fh.PARTINO AS PartiNo, fh.FAT_TURU AS FAT_TURU "
        "FROM f_hrkt fh JOIN fatura f ON f.AUTO_FATNO = fh.FATNO WHERE fh.LOGICAL5 = 1 AND fh.STOKNO = ?"));
    query.addBindValue(stockNo);
    query.open();
}

// Lines of 5 and 3 with FAT_TURU true and one of 2 with false give customers 8 and suppliers 2.
OpenOrderTotals openOrderTotals(db::Query& query)
{
    OpenOrderTotals totals;
    for (query.first(); !query.eof(); query.next()) {
        const double quantity = query.fieldByName("Miktar").asFloat();
        (query.fieldByName("FAT_TURU").asBoolean() ? totals.customers : totals.suppliers) += quantity;
    }
    // Leaves the query on its first line again instead of at the end.
    query.first();
    return totals;
}

bool locateVariantRow(db::Table& sh_bky, const Variant& variant)
{
    // The field order must match the order in which variantValues lists the texts, or values would
    // be compared with the wrong columns.
    return sh_bky.locate(QStringLiteral("DEPONO;PARTINO;RENK;RENKKODU;BEDENNO"), variantValues(variant));
}

QString handedBackVariantMissingMessage()
{
    return QStringLiteral("Seçilen Stok Hareketine Ait, Stok Miktar Alt Grubu Bulunamadı..");
}

QString remainingQuantityNotice(double quantity, const QString& unit)
{
    // Zero and sign are judged on the settled value, which is also the one shown. A settled 4
    // gives an empty text, meaning no notice; 0 and -2 each get their own wording.
    const double remaining = settledQuantity(quantity);
    const QString tail = QStringLiteral("%1 %2\n\nBilginiz Olsun..").arg(number(remaining), unit);
    if (remaining == 0.0)
        return QStringLiteral("Stok Miktar Alt Grubundaki, Kalan Miktar : ") + tail;
    if (remaining < 0.0)
        return QStringLiteral("Stok Miktar Alt Grubundaki, Kalan Miktar Eksi(-)ye Düşmüş.\n\nKalan Miktar : ") + tail;
    return {};
}

void deliverVariantToDocuments(core::TData& data, const VariantReceivers& receivers, const Variant& variant,
                               bool hasRows, double remaining, const QString& unit)
{
    const bool sales = receivers.salesInvoice;
    // The notice only informs; delivery goes on after it.
    if (core::programSwitches().warnVariantShortage && sales && hasRows) {
        const QString notice = remainingQuantityNotice(remaining, unit);
        if (!notice.isEmpty())
            ui::messages().information(QStringLiteral("Bilgi"), notice);
    }
    // Both invoice kinds share one source, so the line is written once even if both flags are set.
    // Production is tested separately and can receive the variant as well.
    if (sales || receivers.purchaseInvoice)
        deliverTo(data, "f_hrkt_S", variant);
    if (receivers.production)
        deliverTo(data, receivers.productionRow == ProductionRow::Header ? "uretim_S" : "u_hrkt_S", variant);
}

void setVariantLineOpener(const QString& source, VariantLineOpener opener)
{
    // Inserting under a source that already has an opener replaces the earlier one.
    lineOpeners().insert(source, std::move(opener));
}

LabelVariant takeLabelVariant(core::TData& data)
{
    db::Table& row = data.sh_bky();
    const bool hasRow = row.isActive() && !row.isEmpty();
    const qint64 key = hasRow ? row.fieldByName("AUTO_SH_AYRINTINO").asInteger() : -1;
    const QString colour = hasRow ? row.fieldByName("RENK").asString() : QString();
    const QString size = hasRow ? row.fieldByName("BEDENNO").asString() : QString();
    LabelVariant chosen{.rowKey = key, .colour = colour, .size = size};
    // lround rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    chosen.remaining = hasRow ? int(std::lround(row.fieldByName("KALAN_MIKTAR").asFloat())) : 0;

    // Looks up the lowest-numbered barcode of the current card for a row key, with -1 standing for
    // the general one. An empty optional means no record; a record with a blank text still counts
    // as found.
    const auto barcodeOf = [&](qint64 rowKey) {
        db::Query q(row.database(),
                    QStringLiteral("SELECT BARKOD_NUMARASI FROM s_barkod WHERE BARKOD_STOKNO = ? "
                                   "AND NUMBER1 = ? ORDER BY AUTO_BARKODNO LIMIT 1"));
        q.addBindValue(data.stok().fieldByName("AUTO_STOKNO").value());
        q.addBindValue(rowKey);
        q.open();
        return q.isEmpty() ? std::optional<QString>() : std::optional<QString>(q.field(0).asString());
    };
    std::optional<QString> barcode = hasRow ? barcodeOf(key) : std::nullopt;
    if (!barcode) {
        barcode = barcodeOf(-1);
        // Without a colour or size the general barcode is used silently, as the notice would have
        // nothing to name.
        if (barcode && (!colour.isEmpty() || !size.isEmpty()))
            ui::messages().information(QStringLiteral("Bilgi"),
                                       QStringLiteral("Seçilen renk(%1) ve Seçilen Bedene(%2) özel bir barkod "
                                                      "bulunamadı.\nBu yüzden ürüne ait genel barkod getiriliyor.")
                                           .arg(colour, size));
    }
    if (!barcode)
        ui::messages().information(QStringLiteral("Bilgi"),
                                   QStringLiteral("Seçilen ürüne ait barkod bulunamadı. Lütfen Öncelikle Stok Kart "
                                                  "Kaydından barkod numarası giriniz."));
    chosen.barcode = barcode.value_or(QString());
    return chosen;
}

} // namespace stock
