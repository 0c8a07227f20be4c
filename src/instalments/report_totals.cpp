/*
 * Sums the listed instalment plans or rows per currency, writes those sums into a subtotal table,
 * and turns a payment-state choice into a filter. A caller takes the column names from one of the
 * two source functions, passes them with the list to instalmentSubtotals, and hands the result to
 * writeInstalmentSubtotals. The payment-state part stands apart: a typed text is first resolved to
 * an item, and that item then selects the condition. Nothing is kept between calls.
 */
#include "instalments/report_totals.h"

#include <algorithm>

#include "core/settings/state_words.h"
#include "db/database.h"
#include "db/query.h"
#include "db/sql_names.h"
#include "db/table.h"
#include "db/table_refill.h"
#include "db/turkish.h"
#include "instalments/field_names.h"

namespace instalments {

namespace {

const QString kPaid = QStringLiteral("Ödendi");
const QString kPartly = QStringLiteral("Eksik Ödeme");
const QString kUnpaid = QStringLiteral("Ödenmedi");

// The comparison is an exact one, so the three words above must match the stored ODEME_DURUMU
// texts letter for letter.
db::FilterTerm stateTerm(const QString& word)
{
    return {QStringLiteral("ODEME_DURUMU"), db::FilterTerm::Op::Equal, word};
}

} // namespace

SubtotalSource planSubtotalSource()
{
    return {QStringLiteral("TAKSITLER_PARA_BIRIMI"), QStringLiteral("TOPLAM_TAKSITLENEN_TUTAR"),
            QStringLiteral("TOPLAM_ODENEN_TUTAR")};
}

SubtotalSource rowSubtotalSource()
{
    return {QStringLiteral("PARA_BIRIMI"), QStringLiteral("TAKSITLENEN_TUTAR"), QStringLiteral("ODENEN_TUTAR")};
}

std::vector<InstalmentSubtotal> instalmentSubtotals(db::Table& listed, const SubtotalSource& source,
                                                    const QString& ownSymbol)
{
    std::vector<InstalmentSubtotal> rows;
    // An inactive list is not queried; the result is then just the own-currency row with zeros.
    if (listed.isActive()) {
        const db::SqlCondition where = listed.listedCondition();
        const QString total = db::quotedName(source.total);
        const QString paid = db::quotedName(source.paid);
        // One group per currency and side. The symbol exactly as stored (a currency written in
        // other letters is a row of its own: the case-sensitive Turkish collation never calls
        // distinct texts equal); the bare columns are grouped so that an index leading with them
        // gives the groups in order without sorting the rows. A blank symbol and an empty one, and
        // a blank side and a purchase, are put together below.
        const QString symbol = db::quotedName(source.symbol);
        // TOTAL gives 0.0 where SUM would give NULL for a group of blank amounts. MIN(rowid)
        // carries each group's first row, which the sort below needs. Column names cannot be
        // bound, so they are quoted into the text.
        const QString sql = QStringLiteral("SELECT %1, TAKSIT_TURU, TOTAL(%2), TOTAL(%3), COUNT(*), MIN(rowid) "
                                           "FROM %4 WHERE %5 GROUP BY %1 COLLATE %6, TAKSIT_TURU")
                                .arg(symbol, total, paid, db::quotedTableName(listed), where.sql,
                                     QLatin1String(db::turkish::kCollation));
        db::Query q(listed.database(), sql);
        // Only the list's condition has placeholders, so its values are bound alone and in their
        // own order.
        for (const QVariant& v : where.binds)
            q.addBindValue(v);
        q.open();
        std::vector<std::pair<qint64, InstalmentSubtotal>> found;
        for (q.first(); !q.eof(); q.next()) {
            const QString hesap = q.field(0).asString();
            const bool sale = q.field(1).value().toDouble() != 0;
            const qint64 first = q.field(5).asInteger();
            // Sale and purchase groups of one symbol are merged here. For example USD sales first
            // met at rowid 7 and USD purchases at rowid 3 become one entry that sorts by 3.
            auto same =
                std::find_if(found.begin(), found.end(), [&](const auto& f) { return f.second.hesap == hesap; });
            if (same == found.end()) {
                found.emplace_back(first, InstalmentSubtotal{hesap});
                // The insertion may have moved the vector's storage, so the iterator is taken
                // anew.
                same = found.end() - 1;
            }
            same->first = std::min(same->first, first);
            InstalmentSubtotal& r = same->second;
            (sale ? r.satisTaksitlenen : r.alisTaksitlenen) += q.field(2).asFloat();
            (sale ? r.satisOdenen : r.alisOdenen) += q.field(3).asFloat();
            (sale ? r.sales : r.purchases) += int(q.field(4).asInteger());
        }
        q.close();
        // In the order the rows first meet each currency.
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& f : found)
            rows.push_back(f.second);
    }
    // The own currency first, also when nothing of it is listed.
    auto own =
        std::find_if(rows.begin(), rows.end(), [&](const InstalmentSubtotal& r) { return r.hesap == ownSymbol; });
    // The rotation moves only the own row and keeps the order of the others: USD, TRY, EUR with
    // TRY as own symbol becomes TRY, USD, EUR.
    if (own == rows.end())
        rows.insert(rows.begin(), InstalmentSubtotal{ownSymbol});
    else
        std::rotate(rows.begin(), own, own + 1);
    return rows;
}

void writeInstalmentSubtotals(db::Table& target, const std::vector<InstalmentSubtotal>& rows, bool remainingAlways)
{
    db::openEmptied(target);
    auto set = [&target](const char* field, const QVariant& value) {
        target.fieldByName(QLatin1String(field)).setValue(value);
    };
    for (const InstalmentSubtotal& r : rows) {
        target.append();
        set("HESAP", r.hesap);
        set("SATISTOPLAMTAKSITLENEN", r.satisTaksitlenen);
        set("SATISTOPLAMODENEN", r.satisOdenen);
        set("ALISTOPLAMTAKSITLENEN", r.alisTaksitlenen);
        set("ALISTOPLAMODENEN", r.alisOdenen);
        // The row count decides, not the amount: a fully paid sale of 1000 shows 0, while a
        // currency without sales stays blank.
        if (remainingAlways || r.sales > 0)
            set(fields::kSalesRemaining, r.satisTaksitlenen - r.satisOdenen);
        if (remainingAlways || r.purchases > 0)
            set(fields::kPurchaseRemaining, r.alisTaksitlenen - r.alisOdenen);
        target.post();
    }
    target.first();
}

QStringList paymentStateItems()
{
    return {QStringLiteral("Ödenenler"),      QStringLiteral("Ödenenler ve Eksik Ödemeler"),
            QStringLiteral("Eksik Ödemeler"), QStringLiteral("Eksik Ödemeler ve Ödenmeyenler"),
            QStringLiteral("Ödenmeyenler"),   QString()};
}

std::optional<QString> paymentStateItem(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    // "ÖDENENLER" finds "Ödenenler", but "ödenenler" does not, because ö and Ö stay different.
    const QString typed = core::upperAsciiOnly(text);
    for (const QString& item : paymentStateItems())
        if (!item.isEmpty() && core::upperAsciiOnly(item) == typed)
            return item;
    return std::nullopt;
}

db::Filter paymentStateCondition(const QString& item)
{
    // The conditions are tied to the items by position, so reordering or inserting an item means
    // changing the indexes below.
    const QStringList items = paymentStateItems();
    const auto one = [](const QString& word) { return db::Filter::allOf({stateTerm(word)}); };
    if (item == items.at(0))
        return one(kPaid);
    if (item == items.at(1))
        return db::Filter::disjunction({one(kPaid), one(kPartly)});
    if (item == items.at(2))
        return one(kPartly);
    if (item == items.at(3))
        return db::Filter::disjunction({one(kPartly), one(kUnpaid)});
    if (item == items.at(4))
        return one(kUnpaid);
    // The empty item and an unknown text give a default filter, without any state term.
    return {};
}

} // namespace instalments
