#include "stock/recompute.h"

#include <QAnyStringView>
#include <QVariantList>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/settings/program_options.h"
#include "db/query.h"
#include "db/read_stamp.h"
#include "db/row_walk.h"
#include "db/transaction.h"
#include "stock/balance_moves.h"
#include "stock/counter_value.h"
#include "stock/quantity.h"
#include "stock/rule_context.h"
#include "stock/rules.h"
#include "stock/stock_state.h"

namespace stock {

namespace {

using platform::FlagGuard;

using Sums = BalanceShare;

// The reads of a post are statements kept by the connection, their rows read by column without
// fields (db::walkRows).
QVariantList stockAndVariant(double stockNo, const Variant& variant)
{
    QVariantList binds{stockNo};
    binds << variantValues(variant);
    return binds;
}

// One aggregate over the variant's movements (the variant index on s_hrkt makes it a seek).
Sums movementSums(const db::Database& database, double stockNo, const Variant& variant)
{
    static const QString sql = QStringLiteral("SELECT COALESCE(TUTAR_TUR, 0), TOTAL(MIKTAR), TOTAL(BIRIM2_MIKTARI), "
                                              "TOTAL(KPB_TUTARI) FROM s_hrkt WHERE ")
        + variantCondition() + QStringLiteral(" GROUP BY 1");
    Sums s;
    db::walkRows(database, sql, stockAndVariant(stockNo, variant), [&s](const db::RowReader& row) {
        const bool out = row.boolean(0);
        (out ? s.out : s.in) += row.number(1);
        (out ? s.out2 : s.in2) += row.number(2);
        (out ? s.outAmount : s.inAmount) += row.number(3);
    });
    return s;
}

// The variant's balance rows (normally one) and the movement sums the first one holds.
struct BalanceRows {
    std::vector<qint64> keys;
    Sums first;
};

BalanceRows balanceRows(const db::Database& database, double stockNo, const Variant& variant)
{
    static const QString sql =
        QStringLiteral("SELECT AUTO_SH_AYRINTINO, TOPGIREN, TOPCIKAN, BIRIM2_MIKTARI_GIREN, "
                       "BIRIM2_MIKTARI_CIKAN, KPB_TOPGIRISTUTARI, KPB_TOPCIKISTUTARI FROM sh_bky WHERE ")
        + variantCondition() + QStringLiteral(" ORDER BY AUTO_SH_AYRINTINO");
    BalanceRows rows;
    db::walkRows(database, sql, stockAndVariant(stockNo, variant), [&rows](const db::RowReader& row) {
        if (rows.keys.empty())
            rows.first = {row.number(1), row.number(2), row.number(3), row.number(4), row.number(5), row.number(6)};
        rows.keys.push_back(row.integer(0));
    });
    return rows;
}

// A balance row of the card as read before a move: its key, whether it is a row of the variant,
// whether its depot is a scrap depot, and what it holds.
struct CardRow {
    qint64 key = 0;
    bool inVariant = false;
    bool scrap = false;
    Sums sums;
    double carried = 0, carried2 = 0;
    bool amountsZero = false; // TOPGIRISTUTARI and TOPCIKISTUTARI
};

// All balance rows of the card in one read, in the order the card totals read them. The variant's
// rows are picked out as the variant condition picks them: each text exactly (the TR collation never
// calls distinct texts equal), a blank text only matching a blank column.
std::vector<CardRow> cardRows(const db::Database& database, double stockNo, const Variant& variant)
{
    static const QString sql = QStringLiteral("SELECT AUTO_SH_AYRINTINO, DEPONO, PARTINO, RENK, RENKKODU, BEDENNO, "
                                              "TOPGIREN, TOPCIKAN, BIRIM2_MIKTARI_GIREN, BIRIM2_MIKTARI_CIKAN, "
                                              "KPB_TOPGIRISTUTARI, KPB_TOPCIKISTUTARI, DEV_MIKTAR, BIRIM2_DEV_MIKTAR, "
                                              "COALESCE(TOPGIRISTUTARI, 0) = 0 AND COALESCE(TOPCIKISTUTARI, 0) = 0 "
                                              "FROM sh_bky WHERE STOKNO = ?");
    const QString* texts[] = {&variant.depono, &variant.partino, &variant.renk, &variant.renkkodu, &variant.bedenno};
    std::vector<CardRow> rows;
    rows.reserve(4);
    db::walkRows(database, sql, {stockNo}, [&](const db::RowReader& row) {
        CardRow r;
        r.key = row.integer(0);
        r.inVariant = true;
        // The stored texts are compared as their UTF-8 bytes, as a read would decode them, without
        // making a QString of each.
        for (int i = 0; i < 5 && r.inVariant; ++i)
            r.inVariant = texts[i]->isEmpty()
                ? row.isNull(1 + i)
                : !row.isNull(1 + i) && QAnyStringView::equal(*texts[i], QUtf8StringView(row.utf8(1 + i)));
        r.scrap = isScrapDepotName(row.utf8(1));
        r.sums = {row.number(6), row.number(7), row.number(8), row.number(9), row.number(10), row.number(11)};
        r.carried = row.number(12);
        r.carried2 = row.number(13);
        r.amountsZero = row.boolean(14);
        rows.push_back(std::move(r));
    });
    return rows;
}

// The rows of the cards the last moves by a change left them, for the next moves of those cards and
// variants in the same transaction: a run of posts of one card (an import, a production run) reads
// them once, and so does an invoice whose lines take turns over a few stocks. A move keeps its
// card's rows only when its write of its balance row was the only write of the balance rows since
// the kept rows were read or kept; all of them are used only while nothing else has written the
// balance rows since (db::ReadStamp). The last kKeptCards cards moved are kept.
struct KeptCard {
    double stockNo = 0;
    Variant variant;
    std::vector<CardRow> rows;
};
struct KeptCardRows {
    db::ReadStamp stamp;
    std::vector<KeptCard> cards; // the card moved last at the back
};
constexpr std::size_t kKeptCards = 16;

KeptCardRows& keptCardRows()
{
    thread_local KeptCardRows kept;
    return kept;
}

const QString& balanceTable()
{
    static const QString name = QStringLiteral("sh_bky");
    return name;
}

// The variant's rows among the card's, as balanceRows reads them.
BalanceRows variantRows(const std::vector<CardRow>& rows)
{
    BalanceRows variant;
    const CardRow* first = nullptr;
    for (const CardRow& r : rows) {
        if (!r.inVariant)
            continue;
        variant.keys.push_back(r.key);
        if (!first || r.key < first->key)
            first = &r;
    }
    std::sort(variant.keys.begin(), variant.keys.end());
    if (first)
        variant.first = first->sums;
    return variant;
}

// A sum moved by a change. Sums of doubles carry rounding; a result that is zero but for it
// is zero, so that a variant whose movements are all gone holds zeros (and its row can go).
double moved(double sum, double change)
{
    return settledQuantity(sum + change, std::abs(sum) + std::abs(change));
}

Sums moved(const Sums& sums, const Sums& change)
{
    return {
        moved(sums.in, change.in),     moved(sums.out, change.out),           moved(sums.in2, change.in2),
        moved(sums.out2, change.out2), moved(sums.inAmount, change.inAmount), moved(sums.outAmount, change.outAmount)};
}

// Restores the scrap filter of the variant view at the end of a recompute, also after a failure.
class VariantViewFilter {
public:
    explicit VariantViewFilter(db::Table& view) : view_(view), wasFiltered_(view.isFiltered())
    {
        if (wasFiltered_)
            view_.setFiltered(false);
    }
    ~VariantViewFilter()
    {
        try {
            auto& state = platform::appState();
            if (ruleContext().cardForm) {
                const bool scrapScreen = ruleContext().scrapForm;
                state.setFlag(sadece_fire_depolari, scrapScreen);
                state.setFlag(fire_depolarini_gizle, !scrapScreen);
                view_.setFiltered(true);
            } else if (wasFiltered_) {
                view_.setFiltered(true);
            }
        } catch (...) {
        }
    }
    VariantViewFilter(const VariantViewFilter&) = delete;
    VariantViewFilter& operator=(const VariantViewFilter&) = delete;

private:
    db::Table& view_;
    bool wasFiltered_;
};

void writeBalanceRow(core::TData& data, std::vector<qint64> keys, const Variant& variant, const Sums& s)
{
    db::Table& sh = data.sh_bky();
    const QString key = QStringLiteral("AUTO_SH_AYRINTINO");
    while (keys.size() > 1) {
        if (sh.locate(key, {keys.back()}))
            sh.remove();
        keys.pop_back();
    }
    if (keys.size() == 1 && sh.locate(key, {keys.front()})) {
        sh.edit();
    } else {
        sh.insert();
        writeVariant(sh, variant);
    }
    // The second-unit sums seldom move: written only when they do. The others are written always,
    // so that the row's update names the same columns from one post to the next.
    sh.fieldByName("TOPCIKAN").setAsFloat(s.out);
    setNumberUnlessHeld(sh.fieldByName("BIRIM2_MIKTARI_CIKAN"), s.out2);
    sh.fieldByName("KPB_TOPCIKISTUTARI").setAsFloat(s.outAmount);
    sh.fieldByName("TOPGIREN").setAsFloat(s.in);
    setNumberUnlessHeld(sh.fieldByName("BIRIM2_MIKTARI_GIREN"), s.in2);
    sh.fieldByName("KPB_TOPGIRISTUTARI").setAsFloat(s.inAmount);
    sh.post();
}

// The card totals from the card's balance rows, the written row (its key) holding the given sums:
// scrap depots are left out.
CardTotals cardTotals(const std::vector<CardRow>& rows, qint64 writtenKey, const Sums& written)
{
    CardTotals t;
    for (const CardRow& r : rows) {
        if (r.scrap)
            continue;
        const Sums& s = r.key == writtenKey ? written : r.sums;
        t.in += s.in;
        t.out += s.out;
        t.carried += r.carried;
        t.in2 += s.in2;
        t.out2 += s.out2;
        t.carried2 += r.carried2;
    }
    return t;
}

// The automatic average purchase price: in-movements of the card in every variant, scrap rows left
// out; those held in the card's foreign currency count as foreign, all others as own.
void writeAutomaticAverage(db::Table& card, double stockNo)
{
    const bool foreignPrices = card.fieldByName("DOVIZFIYATLARINI_KULLAN").asBoolean();
    const QString cardSymbol = card.fieldByName("DOVIZ_PARASIMGE").asString();
    bool anyForeign = false, anyOwn = false;
    double foreignSum = 0, foreignQty = 0, ownSum = 0, ownQty = 0;
    static const QString sql = QStringLiteral("SELECT H_PARASIMGE, TOTAL(H_TUTARI), TOTAL(KPB_TUTARI), TOTAL(MIKTAR) "
                                              "FROM s_hrkt WHERE STOKNO = ? AND COALESCE(TUTAR_TUR, 0) = 0 "
                                              "AND COALESCE(LOGICAL5, 0) = 0 GROUP BY H_PARASIMGE");
    db::walkRows(card.database(), sql, {stockNo}, [&](const db::RowReader& row) {
        if (foreignPrices && row.text(0) == cardSymbol) {
            anyForeign = true;
            foreignSum += row.number(1);
            foreignQty += row.number(3);
        } else {
            anyOwn = true;
            ownSum += row.number(2);
            ownQty += row.number(3);
        }
    });
    const bool withVat = card.fieldByName("FIYATLARA_KDV_DHL_HRC").asBoolean();
    const double vat = card.fieldByName("A_KDV").asFloat();
    if (anyForeign)
        card.fieldByName("DOVIZ_ALIS").setAsFloat(averagePurchasePrice(foreignSum, foreignQty, withVat, vat));
    if (anyOwn)
        card.fieldByName("KPB_ALIS").setAsFloat(averagePurchasePrice(ownSum, ownQty, withVat, vat));
}

// The balance row of the variant from all its movements (no change given) or moved by a change,
// then the card totals.
void updateVariant(core::TData& data, double stockNo, const Variant& variant, const Sums* change)
{
    db::Table& card = data.stok();
    // A run of moves of one card finds the view on it already: nothing to search, no move to tell.
    const QString cardKey = QStringLiteral("AUTO_STOKNO");
    const QVariantList cardKeyValue{stockNo};
    if (!card.standsOn(cardKey, cardKeyValue) && !card.locate(cardKey, cardKeyValue))
        return;
    FlagGuard recomputing(alt_miktar_siliniyor);
    VariantViewFilter filter(data.sh_bky());
    // The balance row and the card totals are written together or not at all. A move by a change
    // runs inside the level of the movement's post or delete, which already holds them together;
    // a recompute inside a post's rules shares that post's level.
    std::optional<db::Transaction> transaction;
    if (!change)
        transaction.emplace(card.database(), db::Transaction::Kind::Joined);

    // A move reads the card's rows once (or takes them as the last move of the card left them): the
    // variant's row among them, and the others for the card totals. The row written is the only one
    // that changes, so the totals are the rows as read with its new sums (a row the write removes
    // held only zeros).
    const db::Database& database = card.database();
    KeptCardRows& kept = keptCardRows();
    std::vector<KeptCard> others; // the other cards' rows, kept again with this card's
    if (kept.stamp.isCurrent(database))
        others = std::move(kept.cards);
    kept = {}; // until this move keeps the rows again
    std::vector<CardRow> all;
    if (change) {
        const auto same = std::find_if(others.begin(), others.end(), [&](const KeptCard& k) {
            return k.stockNo == stockNo && k.variant == variant;
        });
        if (same != others.end())
            all = std::move(same->rows);
        else
            all = cardRows(database, stockNo, variant);
    }
    // This card's rows kept for another variant no longer hold what this move writes.
    std::erase_if(others, [stockNo](const KeptCard& k) { return k.stockNo == stockNo; });
    const BalanceRows rows = change ? variantRows(all) : balanceRows(database, stockNo, variant);
    const bool movedOne = change && rows.keys.size() == 1;
    const Sums sums = movedOne ? moved(rows.first, *change) : movementSums(database, stockNo, variant);
    // A move writes beside the views where the post rules of the row and the card need nothing
    // more (balance_moves.h): not while the card form shows the card (its record-changed check and
    // notices), the card is in edit, or the average purchase price follows every post.
    const bool beside = movedOne && !ruleContext().cardForm && !core::programSwitches().averagePurchasePrice
        && card.state() == db::DataSetState::Browse;
    const auto written = beside
        ? std::find_if(all.begin(), all.end(), [&](const CardRow& r) { return r.key == rows.keys.front(); })
        : all.end();
    const db::ReadStamp beforeWrite = db::ReadStamp::of(database, balanceTable());
    const bool writtenBeside =
        written != all.end()
        && writeBalanceRowBeside(
            data, {written->key, stockNo, variant, sums, written->carried, written->carried2, written->amountsZero});
    if (!writtenBeside)
        writeBalanceRow(data, rows.keys, variant, sums);
    // The rows as they now stand, kept when the write beside was the only one since they were read.
    const auto keep = [&] {
        const db::ReadStamp afterWrite = beforeWrite.afterOneWrite();
        if (!writtenBeside || !afterWrite.isCurrent(database))
            return;
        written->sums = sums;
        if (others.size() >= kKeptCards)
            others.erase(others.begin());
        others.push_back({stockNo, variant, std::move(all)});
        kept = {afterWrite, std::move(others)};
    };

    if (isSet(sadece_fire_depolari)) {
        if (transaction)
            transaction->commit();
        keep();
        return;
    }
    // Otherwise the rows are read again after the write, all as stored (no row has the key 0).
    const CardTotals t =
        movedOne ? cardTotals(all, rows.keys.front(), sums) : cardTotals(cardRows(database, stockNo, variant), 0, {});
    if (beside && writeCardTotalsBeside(data, stockNo, t)) {
        keep();
        return;
    }
    db::WritePermit programEdit(card, db::Write::Edit);
    FlagGuard noStamp(stok_kullanici_damgasiz);
    card.edit();
    // The carried and second-unit totals seldom move: written only when they do (the in and out
    // totals always, so that the card's update names the same columns from one post to the next).
    card.fieldByName("HRKT_GIREN").setAsFloat(t.in);
    card.fieldByName("HRKT_CIKAN").setAsFloat(t.out);
    setNumberUnlessHeld(card.fieldByName("DEV_MIKTAR"), t.carried);
    setNumberUnlessHeld(card.fieldByName("BIRIM2_HRKT_GIREN"), t.in2);
    setNumberUnlessHeld(card.fieldByName("BIRIM2_HRKT_CIKAN"), t.out2);
    setNumberUnlessHeld(card.fieldByName("BIRIM2_DEV_MIKTAR"), t.carried2);
    if (core::programSwitches().averagePurchasePrice)
        writeAutomaticAverage(card, stockNo);
    card.post();
    if (transaction)
        transaction->commit();
    keep();
}

} // namespace

BalanceShare movementShare(bool out, double miktar, double birim2Miktari, double kpbTutari)
{
    return out ? BalanceShare{0, miktar, 0, birim2Miktari, 0, kpbTutari}
               : BalanceShare{miktar, 0, birim2Miktari, 0, kpbTutari, 0};
}

void recomputeVariant(core::TData& data, double stockNo, const Variant& variant)
{
    updateVariant(data, stockNo, variant, nullptr);
}

void moveVariantBalance(core::TData& data, double stockNo, const Variant& variant, const BalanceShare& change)
{
    updateVariant(data, stockNo, variant, &change);
}

void averagePriceInCurrency(core::TData& data, const QString& symbol, double stockNo)
{
    db::Table& card = data.stok();
    db::Query q(card.database(),
                QStringLiteral("SELECT TOTAL(H_TUTARI) AS H, TOTAL(MIKTAR) AS M FROM s_hrkt "
                               "WHERE STOKNO = ? AND H_PARASIMGE = ? AND COALESCE(LOGICAL2, 0) = 0 "
                               "AND COALESCE(TUTAR_TUR, 0) = 0"));
    q.addBindValue(stockNo);
    q.addBindValue(symbol);
    q.open();
    const double average = averagePurchasePrice(q.fieldByName("H").asFloat(), q.fieldByName("M").asFloat(),
                                                card.fieldByName("FIYATLARA_KDV_DHL_HRC").asBoolean(),
                                                card.fieldByName("A_KDV").asFloat());
    db::WritePermit programEdit(card, db::Write::Edit);
    FlagGuard noStamp(stok_kullanici_damgasiz);
    card.edit();
    if (symbol == accounts::ownCurrencySymbol())
        card.fieldByName("KPB_ALIS").setAsFloat(average);
    else if (!symbol.isEmpty() && symbol == card.fieldByName("DOVIZ_PARASIMGE").asString())
        card.fieldByName("DOVIZ_ALIS").setAsFloat(average);
    card.post();
}

} // namespace stock
