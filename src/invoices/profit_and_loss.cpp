/*
 * Works out the profit on sales lines from the line, its stock card and the company settings, both
 * for a single table row and as subtotals per currency. Both paths meet in lineProfit, which
 * touches no database itself and gets exchange rates through a callback. ProfitCalculator supplies
 * the cards and rates from caches that last until reset(), so later changes to cards or rates are
 * not seen before that call. The subtotals are summed first and settled into an amount and a word
 * at the end, after which they can be written to a result table.
 */
#include "invoices/profit_and_loss.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "core/data/data_modules.h"
#include "core/helpers/rate_of_the_moment.h"
#include "core/settings/company_settings.h"
#include "db/row_walk.h"
#include "db/sql_names.h"
#include "db/table.h"
#include "db/table_refill.h"
#include "invoices/company_settings.h"
#include "invoices/field_names.h"

namespace invoices {

namespace {

const QString kOwnWordEven = QStringLiteral("SIFIR");

// The card's price with VAT and after its purchase discount.
double purchasePrice(double price, const ProfitCard& card)
{
    // With price 100, VAT 20 and discount 10, a price without VAT becomes 120 and then 108; one
    // that already includes VAT becomes 90.
    double p = card.pricesIncludeVat ? price : price * (card.purchaseVat + 100) / 100;
    if (card.purchaseDiscount != 0)
        p = p * (100 - card.purchaseDiscount) / 100;
    return p;
}

} // namespace

// Purchase and sale in the result are per unit, while profit covers the whole quantity. The result
// is empty for a line that is not a sale, has no quantity or has no card.
std::optional<LineProfit> lineProfit(const ProfitLine& line, const std::optional<ProfitCard>& card,
                                     const ProfitSettings& settings,
                                     const std::function<double(const QString&)>& sellingRate)
{
    // The quantity is a divisor further down, so zero has to leave here.
    if (!line.sale || line.quantity == 0 || !card)
        return std::nullopt;
    const double kLine = (line.vat + 100) / 100;
    const double kCard = (card->purchaseVat + 100) / 100;
    LineProfit r;
    double total = 0;
    // The profit stays in the foreign currency only if card and line both use it and the symbols
    // match. Otherwise everything is brought to the own currency.
    if (card->foreignPrices && line.heldInCurrency && card->currency == line.currency) {
        r.purchase = purchasePrice(card->foreignPurchase, *card);
        total = line.foreignTotal;
        r.currency = card->currency;
    } else {
        // The rate is asked for only in this case, so own-currency cards cause no rate look-up.
        if (card->foreignPrices && !card->currency.isEmpty())
            r.purchase = purchasePrice(card->foreignPurchase, *card) * sellingRate(card->currency);
        else
            r.purchase = purchasePrice(card->ownPurchase, *card);
        total = line.ownTotal;
        r.currency = settings.ownSymbol;
    }
    // The unit price comes from the line total. A total of 200 for 4 units at 20% VAT gives 50,
    // then 60 with VAT, and 54 after a 10% footer discount.
    r.sale = total / line.quantity;
    if (!line.priceIncludesVat)
        r.sale *= kLine;
    if (line.footerDiscount != 0)
        r.sale = r.sale * (100 - line.footerDiscount) / 100;
    // Both sides carry VAT by now, and each is divided by its own rate, since the card's purchase
    // VAT may differ from the line's VAT.
    if (settings.withoutVat) {
        r.purchase /= kCard;
        r.sale /= kLine;
    }
    r.profit = (r.sale - r.purchase) * line.quantity;
    return r;
}

// Turns the summed totals into a non-negative amount plus a word that carries the sign. Call it
// once the sums are complete.
void settleProfitRow(ProfitSubtotal& row)
{
    const double difference = row.satis - row.alis;
    // The tolerance grows with the totals, because sums of doubles rarely cancel exactly. Around
    // 1,000,000 it is 0.001, so a difference of 0.0005 counts as even; it never drops below 1e-9.
    const double noise = 1e-9 * std::max({1.0, std::fabs(row.alis), std::fabs(row.satis)});
    if (std::fabs(difference) <= noise) {
        row.amount = 0;
        row.word = kOwnWordEven;
    } else if (difference > 0) {
        row.amount = difference;
        row.word = QStringLiteral("KAR");
    } else {
        row.amount = -difference;
        row.word = QStringLiteral("ZARAR");
    }
}

ProfitCalculator::ProfitCalculator(core::TData& data)
    : database_(data.stok().database()), stockTable_(db::Database::tableNameOf(data.stok().tableName())),
      invoiceTable_(db::Database::tableNameOf(data.fatura().tableName())), settings_{ownSymbol(data),
                                                                                     core::invoiceSettings(data.i_ayar()).profitWithoutVat}
{
    reset();
}

// Date and time are frozen here so that all rates fetched until the next reset belong to the same
// moment. The constructor calls it too, so a new calculator starts with empty caches.
void ProfitCalculator::reset()
{
    cards_.clear();
    allCards_ = false;
    rates_.clear();
    date_ = QDate::currentDate();
    time_ = QTime::currentTime();
}

namespace {

// The order must match the positions read in cardOf and the member order of ProfitCard.
const char* const kCardColumns =
    "DOVIZFIYATLARINI_KULLAN, DOVIZ_PARASIMGE, FIYATLARA_KDV_DHL_HRC, DOVIZ_ALIS, KPB_ALIS, A_KDV, A_ISK";

// `first` is the position of the first card column: 0 when only these are selected, 1 when the
// stock number comes before them.
ProfitCard cardOf(const db::RowReader& r, int first)
{
    return ProfitCard{r.boolean(first),    r.text(first + 1),   r.boolean(first + 2), r.number(first + 3),
                      r.number(first + 4), r.number(first + 5), r.number(first + 6)};
}

} // namespace

// Looks in the cache first and queries one card on a miss. Once all cards are loaded, a miss means
// the card does not exist and no query is made.
std::optional<ProfitCard> ProfitCalculator::card(qint64 stokno)
{
    if (auto it = cards_.find(stokno); it != cards_.end())
        return it->second;
    if (allCards_)
        return std::nullopt;
    std::optional<ProfitCard> found;
    db::walkRows(database_,
                 QStringLiteral("SELECT %1 FROM %2 WHERE AUTO_STOKNO = ?")
                     .arg(QLatin1String(kCardColumns), db::quotedName(stockTable_)),
                 {stokno}, [&](const db::RowReader& r) { found = cardOf(r, 0); });
    // A missing card is stored as well, so repeated lines with the same unknown number query only
    // once.
    cards_.emplace(stokno, found);
    return found;
}

void ProfitCalculator::readAllCards()
{
    if (allCards_)
        return;
    // emplace keeps an existing entry, so cards cached earlier, including those noted as missing,
    // must go first or they would hide the fresh rows.
    cards_.clear();
    db::walkRows(
        database_,
        QStringLiteral("SELECT AUTO_STOKNO, %1 FROM %2").arg(QLatin1String(kCardColumns), db::quotedName(stockTable_)),
        {}, [&](const db::RowReader& r) { cards_.emplace(r.integer(0), cardOf(r, 1)); });
    // Set only after the walk, so if it throws, the next call reads the cards again.
    allCards_ = true;
}

double ProfitCalculator::sellingRate(const QString& symbol)
{
    if (auto it = rates_.constFind(symbol); it != rates_.cend())
        return *it;
    const double rate = core::rateOfTheMoment(database_.handle(), symbol, date_, time_).selling;
    rates_.insert(symbol, rate);
    return rate;
}

std::optional<LineProfit> ProfitCalculator::profitOf(const ProfitLine& line, qint64 stokno)
{
    // Repeats lineProfit's test because card() is evaluated before that call and could run a
    // needless query.
    if (!line.sale || line.quantity == 0)
        return std::nullopt;
    return lineProfit(line, card(stokno), settings_, [this](const QString& s) { return sellingRate(s); });
}

// Fills the calculated cost, sale, profit and currency fields of the current row. When no profit
// can be worked out, it returns without touching them.
void ProfitCalculator::fillCalcFields(db::Table& row)
{
    ProfitLine line;
    line.sale = row.fieldByName("FAT_TURU").asBoolean();
    line.quantity = row.fieldByName("MIKTAR").asFloat();
    if (!line.sale || line.quantity == 0)
        return;
    line.vat = row.fieldByName("KDV_YUZDE").asFloat();
    line.priceIncludesVat = row.fieldByName("KDV_DHL_HRC").asBoolean();
    line.heldInCurrency = row.fieldByName("HESAP").asBoolean();
    line.currency = row.fieldByName("DVZ_SMG").asString();
    line.ownTotal = row.fieldByName("KPB_STR_TOP").asFloat();
    line.foreignTotal = row.fieldByName("DVZ_STR_TOP").asFloat();
    // This field is optional in the row; without it the discount keeps ProfitLine's initial value.
    if (db::Field* discount = row.findField("FAT_ALTI_ISK_YUZDE"))
        line.footerDiscount = discount->asFloat();
    const std::optional<LineProfit> p = profitOf(line, qint64(row.fieldByName("STOKNO").asFloat()));
    if (!p)
        return;
    row.fieldByName("ALIS_MALIYET").setValue(p->purchase);
    row.fieldByName("SATIS_MALIYET").setValue(p->sale);
    row.fieldByName("KARTUTARI").setValue(p->profit);
    for (const char* name : {"ALIS_M_PARABIRIMI", "SATIS_M_PARABIRIMI", "KARPARABIRIMI"})
        row.fieldByName(name).setValue(p->currency);
}

std::vector<ProfitSubtotal> ProfitCalculator::profitSubtotals(db::Table& listed)
{
    struct Row {
        ProfitSubtotal totals;
        qint64 firstLine = 0;
    };
    std::vector<Row> rows;
    QHash<QString, std::size_t> bySymbol;
    // Finds or creates the row for a symbol. The reference points into the vector, so it must not
    // be kept across another call, which may reallocate it.
    auto rowOf = [&](const QString& symbol, qint64 line) -> Row& {
        auto it = bySymbol.constFind(symbol);
        if (it == bySymbol.cend()) {
            it = bySymbol.insert(symbol, rows.size());
            Row row;
            row.totals.hesap = symbol;
            row.firstLine = line;
            rows.push_back(std::move(row));
        }
        return rows[*it];
    };
    // Puts the own currency at index 0 even when nothing is listed. Its -1 survives the later
    // std::min against row ids, and the sort skips it.
    rowOf(settings_.ownSymbol, -1);
    if (listed.isActive()) {
        const db::SqlCondition where = listed.filterCondition();
        // The cards and the invoices' footer discounts are read once each, apart from the lines: a
        // look-up per line into those wide tables would cost more than the lines themselves.
        readAllCards();
        std::unordered_map<qint64, double> discounts;
        db::walkRows(
            database_,
            QStringLiteral("SELECT AUTO_FATNO, FAT_ALTI_ISK_YUZDE FROM %1 WHERE COALESCE(FAT_ALTI_ISK_YUZDE, 0) <> 0")
                .arg(db::quotedName(invoiceTable_)),
            {}, [&](const db::RowReader& r) { discounts.emplace(r.integer(0), r.number(1)); });
        const QString sql = QStringLiteral("SELECT rowid, FAT_TURU, MIKTAR, KDV_YUZDE, KDV_DHL_HRC, HESAP, DVZ_SMG, "
                                           "KPB_STR_TOP, DVZ_STR_TOP, FATNO, STOKNO FROM %1 WHERE %2")
                                .arg(db::quotedTableName(listed), where.sql);
        const auto rate = [this](const QString& s) { return sellingRate(s); };
        // The few currency symbols are made into texts once each.
        std::deque<std::pair<QByteArray, QString>> symbols;
        auto symbol = [&symbols](QByteArrayView bytes) -> const QString& {
            for (const auto& [raw, text] : symbols)
                if (raw == bytes)
                    return text;
            symbols.emplace_back(bytes.toByteArray(), QString::fromUtf8(bytes));
            return symbols.back().second;
        };
        const std::optional<ProfitCard> none;
        db::walkRows(listed.database(), sql, where.binds, [&](const db::RowReader& r) {
            ProfitLine line;
            line.sale = r.boolean(1);
            line.quantity = r.number(2);
            const qint64 key = r.integer(0);
            if (!line.sale || line.quantity == 0) {
                // Lines without a profit add nothing to the totals, but they still make sure a row
                // with an empty symbol exists.
                rowOf(QString(), key);
                return;
            }
            line.vat = r.number(3);
            line.priceIncludesVat = r.boolean(4);
            line.heldInCurrency = r.boolean(5);
            line.currency = symbol(r.utf8(6));
            line.ownTotal = r.number(7);
            line.foreignTotal = r.number(8);
            if (!discounts.empty())
                if (auto d = discounts.find(qint64(r.number(9))); d != discounts.end())
                    line.footerDiscount = d->second;
            // The map is searched directly, as readAllCards has made it complete.
            const auto card = cards_.find(qint64(r.number(10)));
            const std::optional<LineProfit> p =
                lineProfit(line, card == cards_.end() ? none : card->second, settings_, rate);
            if (!p) {
                rowOf(QString(), key);
                return;
            }
            Row& row = rowOf(p->currency, key);
            // The unit prices are multiplied back to line totals: 3 units bought at 40 and sold at
            // 54 add 120 and 162.
            row.totals.alis += p->purchase * line.quantity;
            row.totals.satis += p->sale * line.quantity;
            // The query has no ORDER BY, so the smallest row id is tracked rather than the first
            // one met.
            row.firstLine = std::min(row.firstLine, key);
        });
    }
    // After the own currency, the rows follow the order in which their symbols first occur by row
    // id.
    std::stable_sort(rows.begin() + 1, rows.end(),
                     [](const Row& a, const Row& b) { return a.firstLine < b.firstLine; });
    std::vector<ProfitSubtotal> result;
    result.reserve(rows.size());
    for (Row& row : rows) {
        settleProfitRow(row.totals);
        result.push_back(std::move(row.totals));
    }
    return result;
}

// Replaces the table's content with one posted record per subtotal, in the given order, and leaves
// the cursor on the first.
void writeProfitSubtotals(db::Table& rfh_tmp, const std::vector<ProfitSubtotal>& rows)
{
    db::openEmptied(rfh_tmp);
    for (const ProfitSubtotal& r : rows) {
        rfh_tmp.append();
        rfh_tmp.fieldByName("HESAP").setValue(r.hesap);
        rfh_tmp.fieldByName("ALIS_TUTARLARI_TOPLAMI").setValue(r.alis);
        rfh_tmp.fieldByName("SATIS_TUTARLARI_TOPLAMI").setValue(r.satis);
        // The two KPB_KARSILIGI columns are written as zero; ProfitSubtotal values do not feed
        // them.
        rfh_tmp.fieldByName("ALIS_KPB_KARSILIGI").setValue(0.0);
        rfh_tmp.fieldByName("SATIS_KPB_KARSILIGI").setValue(0.0);
        rfh_tmp.fieldByName(fields::kProfitAmount).setValue(r.amount);
        rfh_tmp.fieldByName(fields::kProfitWord).setValue(r.word);
        rfh_tmp.post();
    }
    rfh_tmp.first();
}

} // namespace invoices
