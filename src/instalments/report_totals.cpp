#include "instalments/report_totals.h"

#include <algorithm>

#include "core/settings/state_words.h"
#include "db/database.h"
#include "db/query.h"
#include "db/sql_names.h"
#include "db/table.h"
#include "db/table_refill.h"

namespace instalments {

namespace {

const QString kPaid = QStringLiteral("Ödendi");
const QString kPartly = QStringLiteral("Eksik Ödeme");
const QString kUnpaid = QStringLiteral("Ödenmedi");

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
    if (listed.isActive()) {
        const db::SqlCondition where = listed.listedCondition();
        const QString sale = QStringLiteral("(COALESCE(TAKSIT_TURU, 0) <> 0)");
        const QString total = db::quotedName(source.total);
        const QString paid = db::quotedName(source.paid);
        // The symbol exactly as stored: a currency written in another case is a row of its own.
        const QString sql =
            QStringLiteral("SELECT COALESCE(%1, '') COLLATE BINARY AS S, "
                           "TOTAL(CASE WHEN %2 THEN %3 END), TOTAL(CASE WHEN %2 THEN %4 END), "
                           "TOTAL(CASE WHEN NOT %2 THEN %3 END), TOTAL(CASE WHEN NOT %2 THEN %4 END), "
                           "TOTAL(%2), TOTAL(NOT %2) "
                           "FROM %5 WHERE %6 GROUP BY 1 ORDER BY MIN(rowid)")
                .arg(db::quotedName(source.symbol), sale, total, paid, db::quotedTableName(listed), where.sql);
        db::Query q(listed.database(), sql);
        for (const QVariant& v : where.binds)
            q.addBindValue(v);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            InstalmentSubtotal r;
            r.hesap = q.field(0).asString();
            r.satisTaksitlenen = q.field(1).asFloat();
            r.satisOdenen = q.field(2).asFloat();
            r.alisTaksitlenen = q.field(3).asFloat();
            r.alisOdenen = q.field(4).asFloat();
            r.sales = int(q.field(5).asFloat());
            r.purchases = int(q.field(6).asFloat());
            rows.push_back(r);
        }
        q.close();
    }
    // The own currency first, also when nothing of it is listed.
    auto own = std::find_if(rows.begin(), rows.end(), [&](const InstalmentSubtotal& r) { return r.hesap == ownSymbol; });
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
        if (remainingAlways || r.sales > 0)
            set("NUMBER1", r.satisTaksitlenen - r.satisOdenen);
        if (remainingAlways || r.purchases > 0)
            set("NUMBER2", r.alisTaksitlenen - r.alisOdenen);
        target.post();
    }
    target.first();
}

QStringList paymentStateItems()
{
    return {QStringLiteral("Ödenenler"), QStringLiteral("Ödenenler ve Eksik Ödemeler"), QStringLiteral("Eksik Ödemeler"),
            QStringLiteral("Eksik Ödemeler ve Ödenmeyenler"), QStringLiteral("Ödenmeyenler"), QString()};
}

std::optional<QString> paymentStateItem(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QString typed = core::upperAsciiOnly(text);
    for (const QString& item : paymentStateItems())
        if (!item.isEmpty() && core::upperAsciiOnly(item) == typed)
            return item;
    return std::nullopt;
}

db::Filter paymentStateCondition(const QString& item)
{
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
    return {};
}

} // namespace instalments
