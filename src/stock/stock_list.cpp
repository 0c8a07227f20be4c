/*
 * Builds the stock list's fixed filter conditions and runs its bulk changes over the listed cards.
 * A condition holds one test in two forms, filter text and typed terms, which have to say the
 * same. The bulk changes hand walkCards the keys, a progress caption and a step for one card; the
 * step returns false to leave a card as it is. Both price refreshes hold the flag
 * toplu_fiyat_guncelleniyor for the whole walk.
 */
#include "stock/stock_list.h"

#include "core/data/data_modules.h"
#include "core/settings/company_settings.h"
#include "db/field_format.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "db/turkish.h"
#include "platform/app_state.h"
#include "stock/name_case.h"
#include "stock/card_walk.h"
#include "stock/field_names.h"
#include "stock/quantity.h"
#include "stock/recompute.h"
#include "stock/stock_state.h"
#include "ui/progress.h"

namespace stock {

namespace {

using Op = db::FilterTerm::Op;

QString field(const char* name)
{
    // The name is read as Latin-1, so it has to be a plain field name; letters such as ş or İ
    // would come out wrong.
    return QLatin1String(name);
}

} // namespace

// A null QVariant as the term's value asks whether the limit is set at all. Zero stock belongs to
// OutOfStock and not to InStock, and a card at -2 matches both Negative and OutOfStock.
// BelowLowerLimit and AboveUpperLimit narrow the list just to cards that have the limit; the
// comparison with KALAN_MIKTAR is not part of the condition.
std::optional<ListCondition> quantityCondition(QuantityCriterion item)
{
    const QString kalan = field("KALAN_MIKTAR");
    const QString alt = field("ALTLIMIT");
    const QString ust = field("USTLIMIT");
    switch (item) {
    case QuantityCriterion::None: return std::nullopt;
    case QuantityCriterion::Negative: return ListCondition{"KALAN_MIKTAR < 0", {{kalan, Op::Less, 0.0}}};
    case QuantityCriterion::OutOfStock: return ListCondition{"KALAN_MIKTAR <= 0", {{kalan, Op::LessOrEqual, 0.0}}};
    case QuantityCriterion::InStock: return ListCondition{"KALAN_MIKTAR > 0", {{kalan, Op::Greater, 0.0}}};
    case QuantityCriterion::LowerLimitSet: return ListCondition{"ALTLIMIT<>null", {{alt, Op::NotEqual, QVariant()}}};
    case QuantityCriterion::LowerLimitNotSet: return ListCondition{"ALTLIMIT=null", {{alt, Op::Equal, QVariant()}}};
    case QuantityCriterion::UpperLimitSet: return ListCondition{"USTLIMIT<>null", {{ust, Op::NotEqual, QVariant()}}};
    case QuantityCriterion::UpperLimitNotSet: return ListCondition{"USTLIMIT=null", {{ust, Op::Equal, QVariant()}}};
    case QuantityCriterion::BelowLowerLimit:
        return ListCondition{"ALTLIMIT <> null", {{alt, Op::NotEqual, QVariant()}}};
    case QuantityCriterion::AboveUpperLimit:
        return ListCondition{"USTLIMIT <> null", {{ust, Op::NotEqual, QVariant()}}};
    }
    return std::nullopt;
}

ListCondition expiredCondition(const QDate& today)
{
    // Formatted once, so the text and the term compare with the same date string.
    const QString date = db::format::dateText(today);
    return {QStringLiteral("SONKULTARIHI <='") + date + QLatin1Char('\''),
            {{field("SONKULTARIHI"), Op::LessOrEqual, date}}};
}

QString changeNameCase(NameCase mode, const QString& name)
{
    switch (mode) {
    case NameCase::Upper: return db::turkish::upper(name);
    case NameCase::Lower: return db::turkish::lower(name);
    case NameCase::FirstLetters: return turkishTitleCase(name);
    }
    return name;
}

BulkResult applyNameCase(core::TData&, db::Table& stok, const std::vector<QVariant>& keys, NameCase mode)
{
    return walkCards(stok, keys, QStringLiteral("Stok İsimleri Değiştiriliyor..."), [mode](db::Table& card) {
        const QString name = card.fieldByName(field("CINSI")).asString();
        const QString changed = changeNameCase(mode, name);
        // Left before edit(), so a name already in the wanted case causes no write and does not
        // count as changed.
        if (changed == name)
            return false;
        card.edit();
        card.fieldByName(field("CINSI")).setValue(changed);
        card.post();
        return true;
    });
}

BulkResult applyWebFlag(db::Table& stok, const std::vector<QVariant>& keys, bool hidden)
{
    // The flag is written without a look at its old value: a card that already has it is posted
    // too.
    return walkCards(stok, keys, QStringLiteral("Webde Gösterim Kriteri Değiştiriliyor..."), [hidden](db::Table& card) {
        card.edit();
        card.fieldByName(fields::kHiddenOnWeb).setValue(hidden);
        card.post();
        return true;
    });
}

// The total is divided first, then VAT is converted if line and card differ. A line of 240 for 2
// pieces with 20 % VAT included gives 120, and 100 for a card priced without VAT; a line of 200
// for 2 without VAT gives 120 for a card priced with it. With a zero quantity the total itself is
// taken as the price, which avoids the division.
double purchaseUnitPrice(double lineTotal, double quantity, bool lineIncludesVat, double vatPercent,
                         bool cardIncludesVat)
{
    // A negative quantity divides its negative total too: the price is the unit price.
    double price = quantityIsZero(quantity) ? lineTotal : lineTotal / quantity;
    const double factor = (vatPercent + 100) / 100;
    if (lineIncludesVat && !cardIncludesVat)
        price /= factor;
    else if (!lineIncludesVat && cardIncludesVat)
        price *= factor;
    return price;
}

BulkResult refreshPurchasePriceFromLatest(core::TData& data, db::Table& stok, const std::vector<QVariant>& keys)
{
    // Held until the function returns, so the flag covers every post of the walk.
    const platform::FlagGuard refreshing(toplu_fiyat_guncelleniyor);
    // Prepared once and bound anew for each card. COALESCE lets lines with an empty LOGICAL1 or
    // FAT_TURU count as 0; a plain comparison would drop them.
    db::Query lines(data.f_hrkt().database(),
                    QStringLiteral("SELECT KPB_STR_TOP, DVZ_STR_TOP, MIKTAR, KDV_DHL_HRC, KDV_YUZDE FROM f_hrkt "
                                   "WHERE COALESCE(LOGICAL1, 0) = 0 AND COALESCE(FAT_TURU, 0) = 0 AND STOKNO = ? "
                                   "ORDER BY FAT_TAR DESC, FAT_SAAT DESC"));
    return walkCards(stok, keys, QStringLiteral("Alış Fiyatları Güncelleniyor..."), [&lines](db::Table& card) {
        // One choice decides both the total that is read and the price field that is written, so
        // the two stay in the same currency.
        const bool foreign = card.fieldByName(field("DOVIZFIYATLARINI_KULLAN")).asBoolean();
        lines.clearBindings();
        lines.addBindValue(card.fieldByName(field("AUTO_STOKNO")).asFloat());
        lines.open();
        std::optional<double> price;
        // Runs from the newest line down and stops at the first usable one: if the newest total is
        // 0 and the next is 120 for 4 pieces, the price is 30 before VAT conversion.
        for (lines.first(); !lines.eof() && !price; lines.next()) {
            const double total = lines.fieldByName(foreign ? field("DVZ_STR_TOP") : field("KPB_STR_TOP")).asFloat();
            if (!(total > 0))
                continue;
            price = purchaseUnitPrice(total, lines.fieldByName(field("MIKTAR")).asFloat(),
                                      lines.fieldByName(field("KDV_DHL_HRC")).asBoolean(),
                                      lines.fieldByName(field("KDV_YUZDE")).asFloat(),
                                      card.fieldByName(field("FIYATLARA_KDV_DHL_HRC")).asBoolean());
        }
        lines.close();
        if (!price)
            return false;
        card.edit();
        card.fieldByName(foreign ? field("DOVIZ_ALIS") : field("KPB_ALIS")).setValue(*price);
        card.post();
        return true;
    });
}

BulkResult refreshPurchasePriceFromAverage(core::TData& data, db::Table& stok, const std::vector<QVariant>& keys)
{
    const platform::FlagGuard refreshing(toplu_fiyat_guncelleniyor);
    // Read once before the walk, as it is the same for every card priced in the own currency.
    const QString own = core::ownCurrencySettings(data.i_ayar()).symbol;
    return walkCards(stok, keys, QStringLiteral("Alış Fiyatları Güncelleniyor..."), [&](db::Table& card) {
        const bool foreign = card.fieldByName(field("DOVIZFIYATLARINI_KULLAN")).asBoolean();
        const QString symbol = foreign ? card.fieldByName(field("DOVIZ_PARASIMGE")).asString() : own;
        // The step neither edits nor posts the card itself; it leaves the work to this call and
        // returns true for each card whatever the call finds.
        averagePriceInCurrency(data, symbol, card.fieldByName(field("AUTO_STOKNO")).asFloat());
        return true;
    });
}

} // namespace stock
