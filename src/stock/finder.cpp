/*
 * Turns a search criterion into an index and field of the stock list, and a scanned text into a
 * card with an optional variant and weighed quantity. A scan is split by the company settings, its
 * code searched in s_barkod_2, the card located in stok_2, and the variant read from the barcode
 * row then current. The functions keep no state of their own: they work through the cursors of the
 * shared tables, the finder's filter flag and the program switches, so the order of the calls
 * matters.
 */
#include "stock/finder.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/data/data_modules.h"
#include "core/settings/company_settings.h"
#include "core/settings/program_options.h"
#include "db/query.h"
#include "db/table.h"
#include "db/turkish.h"
#include "stock/barcode_entry.h"
#include "stock/card_filters.h"
#include "stock/field_names.h"
#include "stock/stock_state.h"

namespace stock {

namespace {

// Pairs an index of stok_2 with the field it sorts by. The position in kCriteria is the criterion
// number, so reordering the entries changes what a stored setting means.
struct Criterion {
    const char* index;
    const char* field;
};
constexpr std::array<Criterion, 5> kCriteria{{{"i_stokkodu", "STOKKODU"},
                                              {"i_cinsi", "CINSI"},
                                              {"i_grubu", "GRUBU"},
                                              {"i_turu", "TURU"},
                                              {"i_birimi", "BIRIMI"}}};

// Takes any integer: -1 and 5 both lead to entry 1, CINSI, so the callers need no range check.
const Criterion& criterionAt(int criterion)
{
    return kCriteria[criterion >= 0 && criterion < int(kCriteria.size()) ? std::size_t(criterion) : 1];
}

// Characters first..last (1-based, both included) of text; positions outside it give less or nothing.
QString characters(const QString& text, int first, int last)
{
    // A start of 0 or less becomes 1, so 0 to 3 of "ABCDE" gives "ABC" and 4 to 9 gives "DE". An
    // end before the start gives an empty text.
    if (first < 1)
        first = 1;
    if (last < first)
        return {};
    return text.mid(first - 1, last - first + 1);
}

// The quantity characters as a number: digits only, at least one (a weighed barcode carries no sign
// or separator in its quantity part).
std::optional<double> quantityNumber(const QString& digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return digits.toDouble();
}

} // namespace

int finderCriterion(core::TData& data)
{
    db::Table& settings = data.dty_ayar();
    if (!settings.isActive() || settings.isEmpty() || settings.fieldByName("S_BUL_DEFAULTINDEXI").isNull())
        return 1;
    // The range is checked on the 64-bit value, before the cast to int, so a huge number cannot
    // wrap round into a valid criterion.
    const qint64 value = settings.fieldByName("S_BUL_DEFAULTINDEXI").asInteger();
    return value >= 0 && value < qint64(kCriteria.size()) ? int(value) : 1;
}

QString finderIndexName(int criterion)
{
    return QLatin1String(criterionAt(criterion).index);
}

QString finderFieldName(int criterion)
{
    return QLatin1String(criterionAt(criterion).field);
}

void orderFinderList(db::Table& stok_2, int criterion)
{
    // The index is set only when it differs, so a repeated call with the same criterion leaves the
    // table alone.
    const QString index = finderIndexName(criterion);
    if (stok_2.indexName() != index)
        stok_2.setIndexName(index);
}

void seekFinderList(db::Table& stok_2, const QString& text)
{
    if (!stok_2.isActive())
        return;
    stok_2.findNearest({text});
}

bool finderRowMatches(db::Table& stok_2, const QString& text)
{
    if (!stok_2.isActive() || stok_2.isEmpty())
        return false;
    if (text.isEmpty() || isSet(stok_bul_filtre_aktif))
        return true;
    // The criterion is read back from the table's current index, not passed in. With i_grubu
    // current, the text is compared with the start of GRUBU, both sides folded. An index outside
    // kCriteria ends the loop and counts as a match.
    for (int criterion = 0; criterion < int(kCriteria.size()); ++criterion)
        if (stok_2.indexName() == finderIndexName(criterion))
            return db::turkish::fold(stok_2.fieldByName(finderFieldName(criterion)).asString())
                .startsWith(db::turkish::fold(text));
    return true;
}

QString finderNoMatchText(const QString& text)
{
    return QStringLiteral("\"%1\" İle Eşleşen Bir Stok Bulunamadı.\rHiçbir Stok Seçilmedi.").arg(text);
}

void keepChoiceUnfiltered(db::Table& stok_2)
{
    if (!isSet(stok_bul_filtre_aktif))
        return;
    // The key has to be read while the chosen row is still current in the narrowed list. From an
    // empty list it stays invalid, and the filter is dropped without a locate.
    const QVariant key = stok_2.isEmpty() ? QVariant() : stok_2.fieldByName("AUTO_STOKNO").value();
    platform::appState().setFlag(stok_bul_filtre_aktif, false);
    clearCardFilter(stok_2);
    if (key.isValid())
        stok_2.locate(QStringLiteral("AUTO_STOKNO"), {key});
}

void postFinderSettings(core::TData& data)
{
    for (db::Table* t : {&data.dty_ayar(), &data.i_ayar()})
        if (t->isActive() && t->isEditing())
            t->post();
}

void writeAutomaticVariantOption(core::TData2& data2, bool on)
{
    if (core::programSwitches().showVariantsAutomatically == on)
        return;
    core::setProgramSwitch(&core::ProgramSwitches::showVariantsAutomatically, on);
    db::Table& options = data2.prg_ayar();
    const bool wasOpen = options.isActive();
    // Restores the table's state on every way out, also when open, edit or post throws: an
    // unfinished edit is cancelled, then the table closed. A table that was already open on entry
    // is left as it is.
    struct CloseAfter {
        db::Table& table;
        bool keep;
        ~CloseAfter()
        {
            if (keep)
                return;
            if (table.isEditing())
                table.cancel();
            table.close();
        }
    } closeAfter{options, wasOpen};
    if (!wasOpen)
        options.open();
    options.edit();
    options.fieldByName(core::program_option_fields::kShowVariantsAutomatically).setAsBoolean(on);
    options.post();
}

WeighedBarcodeSettings weighedBarcodeSettings(core::TData& data)
{
    WeighedBarcodeSettings s;
    db::Table& settings = data.i_ayar();
    // Without a settings row the defaults go back, and their inUse of false makes
    // splitWeighedBarcode return the text unchanged.
    if (!settings.isActive() || settings.isEmpty())
        return s;
    namespace fields = core::company_fields;
    s.inUse = settings.fieldByName(fields::kWeighedBarcodes).asBoolean();
    s.allWeighed = settings.fieldByName(fields::kAllBarcodesWeighed).asBoolean();
    s.prefix = settings.fieldByName(fields::kWeighedPrefix).asString();
    s.productFirst = int(settings.fieldByName(fields::kArticleFirst).asInteger());
    s.productLast = int(settings.fieldByName(fields::kArticleLast).asInteger());
    s.quantityFirst = int(settings.fieldByName(fields::kQuantityFirst).asInteger());
    s.quantityLast = int(settings.fieldByName(fields::kQuantityLast).asInteger());
    const double divisor = settings.fieldByName(fields::kQuantityDivisor).asFloat();
    s.divisor = divisor == 0 ? 1 : divisor;
    return s;
}

WeighedSplit splitWeighedBarcode(const QString& text, const WeighedBarcodeSettings& settings)
{
    WeighedSplit split;
    split.code = text;
    if (!settings.inUse)
        return split;
    if (settings.allWeighed) {
        // A negative length would make left return the whole text, hence the floor of 0.
        split.code = text.left(std::max(settings.productLast, 0));
    } else {
        if (!text.startsWith(settings.prefix, Qt::CaseSensitive))
            return split;
        // With prefix "27", product 3 to 7, quantity 8 to 12 and divisor 1000, "2712345015006"
        // gives the code "2712345" and the quantity text "01500", which is 1.5. The positions
        // count from the start of the whole text, prefix included.
        split.code = settings.prefix + characters(text, settings.productFirst, settings.productLast);
    }
    split.weighed = true;
    split.quantityText = characters(text, settings.quantityFirst, settings.quantityLast);
    const std::optional<double> number = quantityNumber(split.quantityText);
    split.quantityReadable = number.has_value();
    split.quantity = number ? *number / (settings.divisor == 0 ? 1 : settings.divisor) : 0;
    return split;
}

std::optional<double> ScanResult::weighedQuantity() const
{
    return outcome == ScanOutcome::Found && split.weighed ? std::optional<double>(split.quantity) : std::nullopt;
}

ScanResult lookUpBarcode(core::TData& data, const QString& text)
{
    ScanResult result;
    result.split = splitWeighedBarcode(text, weighedBarcodeSettings(data));
    // An unreadable quantity ends the scan before a table is searched, so no cursor moves.
    if (result.split.weighed && !result.split.quantityReadable) {
        result.outcome = ScanOutcome::BadQuantity;
        return result;
    }
    if (result.split.code.isEmpty()) {
        result.outcome = text.isEmpty() ? ScanOutcome::Empty : ScanOutcome::Unknown;
        return result;
    }
    db::Table& barcodes = data.s_barkod_2();
    db::Table& cards = data.stok_2();
    // The card search reads BARKOD_STOKNO from the row the first search has just found, so the two
    // cannot be swapped.
    if (!barcodes.locate(QStringLiteral("BARKOD_NUMARASI"), {result.split.code})
        || !cards.locate(QStringLiteral("AUTO_STOKNO"), {barcodes.fieldByName("BARKOD_STOKNO").value()})) {
        result.outcome = ScanOutcome::Unknown;
        return result;
    }
    // Needs s_barkod_2 still standing on the barcode found above.
    result.variant = takeVariantOfBarcode(data);
    result.outcome = ScanOutcome::Found;
    return result;
}

// Works in steps that can each end in "no variant": the row key, the row itself, then the card.
// The query asks for the key and the stock number together, so a variant row of another card does
// not count.
std::optional<Variant> takeVariantOfBarcode(core::TData& data)
{
    db::Table& barcode = data.s_barkod_2();
    const qint64 rowKey = barcode.fieldByName(fields::kBarcodeVariantRow).asInteger();
    if (rowKey <= 0)
        return std::nullopt;
    const QVariant stockNo = barcode.fieldByName("BARKOD_STOKNO").value();
    // The variant row itself, whatever the variant view's scrap mode shows.
    db::Query row(barcode.database(),
                  QStringLiteral("SELECT DEPONO, PARTINO, RENK, RENKKODU, BEDENNO FROM sh_bky "
                                 "WHERE AUTO_SH_AYRINTINO = ? AND STOKNO = ?"));
    row.addBindValue(rowKey);
    row.addBindValue(stockNo);
    row.open();
    if (row.isEmpty())
        return std::nullopt;
    const Variant values = variantOf(row);
    row.close();
    if (!data.stok().locate(QStringLiteral("AUTO_STOKNO"), {stockNo}))
        return std::nullopt;
    // The result is not checked, because the values were already read by the query: a row this
    // view does not show still gives its variant.
    data.sh_bky().locate(QStringLiteral("AUTO_SH_AYRINTINO"), {rowKey});
    return scannedVariant(barcode.fieldByName(fields::kBarcodeVariantFields).asString(), values);
}

} // namespace stock
