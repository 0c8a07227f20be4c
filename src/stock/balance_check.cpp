#include "stock/balance_check.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/data/data_modules.h"
#include "db/row_walk.h"
#include "db/transaction.h"
#include "stock/recompute.h"
#include "stock/stock_state.h"
#include "stock/variant.h"
#include "ui/progress.h"

namespace stock {

namespace {

using platform::FlagGuard;

// The six sums of a variant, in the order of its balance row's columns TOPCIKAN, TOPGIREN,
// BIRIM2_MIKTARI_CIKAN, BIRIM2_MIKTARI_GIREN, KPB_TOPCIKISTUTARI, KPB_TOPGIRISTUTARI: out and in of
// the quantity, the second-unit quantity and the own-currency amount.
struct Sums {
    double v[6] = {0, 0, 0, 0, 0, 0};
};

// A variant as a key: the stock number and the five texts exactly as stored (a blank field is not
// the empty text), so that two variants are one exactly when SQL's IS calls all six equal.
struct VariantKey {
    double stockNo = 0;
    std::string texts; // per text: one byte 0 (blank) or 1, then its length and UTF-8 bytes
};

// The five texts of the current row, columns 1 to 5, encoded as VariantKey::texts into `texts`
// (whose memory is reused from row to row).
void readTexts(const db::RowReader& row, std::string& texts)
{
    texts.clear();
    for (int column = 1; column <= 5; ++column) {
        const QByteArrayView bytes = row.utf8(column);
        if (bytes.isNull()) { // a blank field
            texts.push_back('\0');
            continue;
        }
        const std::uint32_t length = std::uint32_t(bytes.size());
        texts.push_back('\1');
        texts.append(reinterpret_cast<const char*>(&length), sizeof length);
        texts.append(bytes.data(), std::size_t(bytes.size()));
    }
}

// The texts of a key, in their order; a blank text reads empty.
struct KeyText {
    bool blank = true;
    QByteArray bytes;
};
std::array<KeyText, 5> keyTexts(const VariantKey& key)
{
    std::array<KeyText, 5> texts;
    std::size_t at = 0;
    for (KeyText& text : texts) {
        if (key.texts[at++] == '\0')
            continue;
        std::uint32_t length = 0;
        std::memcpy(&length, key.texts.data() + at, sizeof length);
        at += sizeof length;
        text.blank = false;
        text.bytes = QByteArray(key.texts.data() + at, qsizetype(length));
        at += length;
    }
    return texts;
}

// The first text of a key (the depot) as its bytes, without a copy; a blank one reads empty.
QByteArrayView depotOf(const std::string& texts)
{
    if (texts.empty() || texts[0] == '\0')
        return {};
    std::uint32_t length = 0;
    std::memcpy(&length, texts.data() + 1, sizeof length);
    return QByteArrayView(texts.data() + 1 + sizeof length, qsizetype(length));
}

// The order of the report: by stock number, then by the texts as SQL orders them by default
// (blank first, then by their bytes).
bool keyBefore(const VariantKey& a, const VariantKey& b)
{
    if (a.stockNo != b.stockNo)
        return a.stockNo < b.stockNo;
    const auto ta = keyTexts(a);
    const auto tb = keyTexts(b);
    for (std::size_t i = 0; i < ta.size(); ++i) {
        if (ta[i].blank != tb[i].blank)
            return ta[i].blank;
        if (const int c = ta[i].bytes.compare(tb[i].bytes); c != 0)
            return c < 0;
    }
    return false;
}

// Sums of doubles added in another order differ in their last digits; a real disagreement is
// larger than this share of the value.
bool differs(double a, double b)
{
    return std::abs(a - b) > 1e-6 * std::max(1.0, std::abs(a));
}

// What the balance rows of one variant hold: their count, their sums, the carried-over quantities
// (DEV_MIKTAR, BIRIM2_DEV_MIKTAR) and the largest gap between a row's remaining quantity and
// carried-over + in − out.
struct BalanceRows {
    int count = 0;
    Sums sums;
    double carried = 0;
    double carriedSecondUnit = 0;
    double gap = 0;
};

// One variant of a card: its texts, the sums of its movements and what its balance rows hold.
struct VariantSums {
    std::string texts;
    bool moved = false;
    Sums movements;
    BalanceRows rows;
};

// A card's totals as the sums over its balance rows outside the scrap depots: in, out and carried
// over of the quantity, then of the second unit, as the card's columns HRKT_GIREN, HRKT_CIKAN,
// DEV_MIKTAR, BIRIM2_HRKT_GIREN, BIRIM2_HRKT_CIKAN, BIRIM2_DEV_MIKTAR.
struct CardTotals {
    double v[6] = {0, 0, 0, 0, 0, 0};
};

// The variants of every card, by stock number. The cards lie in one open-addressed table (linear
// probing, at most half full), each holding its variants in the order first met, so that a row
// finds its card in one probe or a few neighbouring ones and its variant by comparing its texts
// with the card's few variants in turn (no hash of the texts); a card with more than kScanned
// variants gets an index by its texts. Stock numbers are the cards' counter, whole numbers close
// together: such a number takes the slot of its own value, so that the cards lie in the table in
// their order, side by side, and a walk in that order (the cards, their balance rows) reads the
// table in its order. Should numbers so placed pile up (a probe longer than kLongestProbe), every
// number is placed by a hash of its bits instead.
class VariantTable {
public:
    VariantTable() : slots_(kLeastSlots) { }

    VariantSums& at(double stockNo, const std::string& texts) { return variantOf(cardOf(stockNo), texts); }

    // A balance row of a variant: what its variant's rows hold, and (outside the scrap depots)
    // its card's totals.
    BalanceRows& rowOf(double stockNo, const std::string& texts, CardTotals*& card)
    {
        Card& c = cardOf(stockNo);
        card = isScrapDepotName(depotOf(texts)) ? nullptr : &c.rowTotals;
        return variantOf(c, texts).rows;
    }
    // What the balance rows held forgotten, before they are read again.
    void clearRows()
    {
        for (Card& card : slots_) {
            card.rowTotals = {};
            for (VariantSums& v : card.variants)
                v.rows = {};
        }
    }

    // The variants of a card and its totals over its balance rows; null when the card has neither
    // movements nor balance rows.
    struct CardView {
        const std::vector<VariantSums>* variants = nullptr;
        const CardTotals* rowTotals = nullptr;
    };
    CardView of(double stockNo) const
    {
        stockNo = keyOf(stockNo);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = slotOf(stockNo, mask);; i = (i + 1) & mask) {
            const Card& card = slots_[i];
            if (!card.used)
                return {};
            if (card.stockNo == stockNo)
                return {&card.variants, &card.rowTotals};
        }
    }
    template <class Each> void forEach(Each each) const
    {
        for (const Card& card : slots_)
            if (card.used)
                for (const VariantSums& v : card.variants)
                    each(card.stockNo, v);
    }

private:
    static constexpr std::size_t kScanned = 16;
    static constexpr std::size_t kLeastSlots = 1024;
    static constexpr std::size_t kLongestProbe = 64;
    struct Card {
        double stockNo = 0;
        bool used = false;
        CardTotals rowTotals;
        std::vector<VariantSums> variants; // in the order first met
        std::unique_ptr<std::unordered_map<std::string, std::size_t>> byTexts; // once there are more than kScanned
    };

    VariantSums& variantOf(Card& card, const std::string& texts)
    {
        std::vector<VariantSums>& variants = card.variants;
        if (!card.byTexts) {
            for (VariantSums& v : variants)
                if (v.texts == texts)
                    return v;
            variants.push_back({texts});
            if (variants.size() > kScanned) {
                card.byTexts = std::make_unique<std::unordered_map<std::string, std::size_t>>();
                for (std::size_t i = 0; i < variants.size(); ++i)
                    card.byTexts->emplace(variants[i].texts, i);
            }
            return variants.back();
        }
        const auto [found, added] = card.byTexts->try_emplace(texts, variants.size());
        if (added)
            variants.push_back({texts});
        return variants[found->second];
    }

    // 0 and -0 are one stock number, as SQL's = calls them.
    static double keyOf(double stockNo) { return stockNo == 0 ? 0.0 : stockNo; }
    // The slot a stock number's probe starts at: a whole number its own value, any other (or
    // every number once the table hashes) its bits mixed (a whole number's low bits are zeros).
    std::size_t slotOf(double stockNo, std::size_t mask) const
    {
        if (!hashed_ && std::abs(stockNo) < 0x1p62 && stockNo == std::trunc(stockNo))
            return std::size_t(std::int64_t(stockNo)) & mask;
        std::uint64_t bits = 0;
        std::memcpy(&bits, &stockNo, sizeof bits);
        bits ^= bits >> 33;
        bits *= 0xff51afd7ed558ccdULL;
        bits ^= bits >> 33;
        bits *= 0xc4ceb9fe1a85ec53ULL;
        bits ^= bits >> 33;
        return std::size_t(bits) & mask;
    }
    // The card of a stock number, added when it is new (the table is grown first when it is half
    // full, so that a new card may be added).
    Card& cardOf(double stockNo)
    {
        stockNo = keyOf(stockNo);
        if (2 * (used_ + 1) > slots_.size())
            rehash(slots_.size() * 2);
        const std::size_t mask = slots_.size() - 1;
        std::size_t probe = 0;
        for (std::size_t i = slotOf(stockNo, mask);; i = (i + 1) & mask, ++probe) {
            Card& card = slots_[i];
            if (card.used && card.stockNo == stockNo)
                return card;
            if (card.used)
                continue;
            if (probe > kLongestProbe && !hashed_) {
                hashed_ = true;
                rehash(slots_.size());
                return cardOf(stockNo);
            }
            card.used = true;
            card.stockNo = stockNo;
            ++used_;
            return card;
        }
    }
    // The cards placed again in a table of `size` slots.
    void rehash(std::size_t size)
    {
        std::vector<Card> old(size);
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (Card& card : old) {
            if (!card.used)
                continue;
            std::size_t i = slotOf(card.stockNo, mask);
            while (slots_[i].used)
                i = (i + 1) & mask;
            slots_[i] = std::move(card);
        }
    }

    std::vector<Card> slots_;
    std::size_t used_ = 0;
    bool hashed_ = false; // every number placed by the hash of its bits
};

// The page cache of the check's walks (SQLite's own default size).
constexpr int kScanCacheKib = 2048;

// The walk over a table reports its progress in hundredths of its rows (by rowid, in whose order a
// plain scan reads them).
class ScanProgress {
public:
    ScanProgress(const db::Database& database, const QString& table, ui::ProgressRun& run, int from, int span)
        : run_(run), from_(from), span_(span)
    {
        db::walkRows(database, QStringLiteral("SELECT max(rowid) FROM ") + table, {},
                     [&](const db::RowReader& r) { last_ = r.integer(0); });
    }
    void at(qint64 rowid)
    {
        if (last_ <= 0 || rowid < next_)
            return;
        const int position = from_ + int(std::min<qint64>(span_, rowid * span_ / last_));
        run_.target().setPosition(position);
        run_.target().refresh();
        next_ = (qint64(position - from_) + 1) * last_ / span_;
    }

private:
    ui::ProgressRun& run_;
    int from_;
    int span_;
    qint64 last_ = 0;
    qint64 next_ = 0;
};

struct VariantFault {
    double stockNo = 0;
    Variant variant;
    QString line;
};

QString describe(const QString& code, const QString& name, const Variant* variant)
{
    QString text = QStringLiteral("Stok %1 %2").arg(code, name).trimmed();
    if (variant) {
        QStringList texts;
        for (const QString& t : {variant->depono, variant->partino, variant->renk, variant->renkkodu, variant->bedenno})
            texts << t;
        while (!texts.isEmpty() && texts.last().isEmpty())
            texts.removeLast();
        if (!texts.isEmpty())
            text += QStringLiteral(" (") + texts.join(QStringLiteral(" / ")) + QLatin1Char(')');
    }
    return text;
}

// The balance rows of every variant read into `variants`, and summed into their cards' totals, what
// they held before forgotten.
void readBalanceRows(const db::Database& database, VariantTable& variants)
{
    variants.clearRows();
    std::string texts;
    CardTotals* card = nullptr;
    db::walkRows(database,
                 QStringLiteral("SELECT STOKNO, DEPONO, PARTINO, RENK, RENKKODU, BEDENNO, TOPCIKAN, TOPGIREN, "
                                "BIRIM2_MIKTARI_CIKAN, BIRIM2_MIKTARI_GIREN, KPB_TOPCIKISTUTARI, "
                                "KPB_TOPGIRISTUTARI, KALAN_MIKTAR, DEV_MIKTAR, BIRIM2_DEV_MIKTAR "
                                "FROM sh_bky WHERE STOKNO IS NOT NULL"),
                 {}, [&](const db::RowReader& row) {
                     readTexts(row, texts);
                     BalanceRows& rows = variants.rowOf(row.number(0), texts, card);
                     double sums[6];
                     for (int i = 0; i < 6; ++i)
                         sums[i] = row.number(6 + i);
                     const double carried = row.number(13);
                     const double carriedSecondUnit = row.number(14);
                     ++rows.count;
                     for (int i = 0; i < 6; ++i)
                         rows.sums.v[i] += sums[i];
                     rows.carried += carried;
                     rows.carriedSecondUnit += carriedSecondUnit;
                     const double remaining = carried + sums[1] - sums[0];
                     rows.gap = std::max(rows.gap, std::abs(row.number(12) - remaining));
                     if (card) {
                         const double add[6] = {sums[1], sums[0], carried, sums[3], sums[2], carriedSecondUnit};
                         for (int i = 0; i < 6; ++i)
                             card->v[i] += add[i];
                     }
                 });
}

// Every variant's movements summed and its balance rows read, with the check's progress shown:
// the movements once, in table order (no sort of the movements, whose table is by far the
// larger), then the balance rows once. Each page is read once, so the connection's cache keeps
// only a few of them meanwhile.
VariantTable readVariants(const db::Database& database)
{
    ui::ProgressRun run(QStringLiteral("Stok Bakiyeleri Hareketlerle Karşılaştırılıyor.."), 100);
    const db::Database::PageCacheLimit readOnce(database, kScanCacheKib);
    VariantTable variants;
    std::string texts;
    {
        ScanProgress progress(database, QStringLiteral("s_hrkt"), run, 0, 90);
        db::walkRows(database,
                     QStringLiteral("SELECT STOKNO, DEPONO, PARTINO, RENK, RENKKODU, BEDENNO, TUTAR_TUR, MIKTAR, "
                                    "BIRIM2_MIKTARI, KPB_TUTARI, rowid FROM s_hrkt WHERE STOKNO IS NOT NULL"),
                     {}, [&](const db::RowReader& row) {
                         readTexts(row, texts);
                         VariantSums& v = variants.at(row.number(0), texts);
                         v.moved = true;
                         const int out = row.number(6) != 0 ? 0 : 1; // TUTAR_TUR set: an exit
                         for (int i = 0; i < 3; ++i)
                             v.movements.v[2 * i + out] += row.number(7 + i); // a blank reads 0
                         progress.at(row.integer(10));
                     });
    }
    readBalanceRows(database, variants);
    run.target().setPosition(95);
    return variants;
}

Variant variantOfKey(const VariantKey& key)
{
    const auto texts = keyTexts(key);
    return {QString::fromUtf8(texts[0].bytes), QString::fromUtf8(texts[1].bytes), QString::fromUtf8(texts[2].bytes),
            QString::fromUtf8(texts[3].bytes), QString::fromUtf8(texts[4].bytes)};
}

// The variants whose movements and balance rows disagree, in both directions: movements without a
// row, rows without movements that still hold sums, duplicate rows, a remaining quantity that is
// not carried-over + in − out. Only variants of existing cards.
std::vector<VariantFault> variantFaults(const db::Database& database, const VariantTable& variants)
{
    const auto wrongRows = [](const BalanceRows& rows) { return rows.count > 1 || rows.gap > 1e-6; };
    std::vector<VariantKey> wrong;
    variants.forEach([&](double stockNo, const VariantSums& v) {
        bool bad = wrongRows(v.rows);
        if (v.moved) {
            bad = bad || v.rows.count == 0;
            for (int i = 0; i < 6 && !bad; ++i)
                bad = differs(v.movements.v[i], v.rows.sums.v[i]);
        } else {
            for (int i = 0; i < 6 && !bad; ++i)
                bad = v.rows.sums.v[i] != 0;
        }
        if (bad)
            wrong.push_back({stockNo, v.texts});
    });
    std::sort(wrong.begin(), wrong.end(), keyBefore);
    std::vector<VariantFault> faults;
    for (const VariantKey& key : wrong) {
        QString code, name;
        bool card = false;
        db::walkRows(database, QStringLiteral("SELECT STOKKODU, CINSI FROM stok WHERE AUTO_STOKNO = ?"), {key.stockNo},
                     [&](const db::RowReader& row) {
                         if (card)
                             return;
                         card = true;
                         code = row.text(0);
                         name = row.text(1);
                     });
        if (!card)
            continue;
        VariantFault f;
        f.stockNo = key.stockNo;
        f.variant = variantOfKey(key);
        f.line = describe(code, name, &f.variant);
        faults.push_back(f);
    }
    return faults;
}

struct CardFault {
    double stockNo = 0;
    Variant anyVariant; // a variant of the card, whose recompute rewrites the card totals
    QString line;
};

// Cards whose totals are not the sums over their non-scrap balance rows (or whose remaining
// quantity is not carried-over + in − out), the balance rows as `variants` holds them.
std::vector<CardFault> cardFaults(const db::Database& database, const VariantTable& variants)
{
    std::vector<CardFault> faults;
    db::walkRows(
        database,
        QStringLiteral("SELECT AUTO_STOKNO, HRKT_GIREN, HRKT_CIKAN, DEV_MIKTAR, BIRIM2_HRKT_GIREN, BIRIM2_HRKT_CIKAN, "
                       "BIRIM2_DEV_MIKTAR, KALAN_MIKTAR, STOKKODU, CINSI FROM stok ORDER BY AUTO_STOKNO"),
        {}, [&](const db::RowReader& card) {
            const double stockNo = card.number(0);
            const VariantTable::CardView of = variants.of(stockNo);
            const CardTotals none;
            const CardTotals& totals = of.rowTotals ? *of.rowTotals : none;
            bool wrong = false;
            for (int i = 0; i < 6; ++i)
                wrong = wrong || differs(totals.v[i], card.number(1 + i));
            const double remaining = card.number(3) + card.number(1) - card.number(2);
            wrong = wrong || differs(remaining, card.number(7));
            if (!wrong)
                return;
            CardFault f{stockNo, {}, describe(card.text(8), card.text(9), nullptr)};
            if (of.variants && !of.variants->empty())
                f.anyVariant = variantOfKey({stockNo, of.variants->front().texts});
            faults.push_back(f);
        });
    return faults;
}

} // namespace

BalanceCheckReport findStockBalanceFaults(core::TData& data)
{
    const db::Database database = data.s_hrkt().database();
    BalanceCheckReport report;
    const VariantTable variants = readVariants(database);
    for (const VariantFault& f : variantFaults(database, variants)) {
        ++report.variantsRecomputed;
        report.lines << f.line;
    }
    for (const CardFault& f : cardFaults(database, variants)) {
        ++report.cardsRecomputed;
        report.lines << f.line;
    }
    return report;
}

BalanceCheckReport repairStockBalances(core::TData& data)
{
    const db::Database database = data.s_hrkt().database();
    BalanceCheckReport report;
    FlagGuard quiet(bakiye_onarimi_suruyor);
    db::Transaction transaction(database);
    VariantTable variants = readVariants(database);
    for (const VariantFault& f : variantFaults(database, variants)) {
        recomputeVariant(data, f.stockNo, f.variant);
        ++report.variantsRecomputed;
        report.lines << f.line;
    }
    // Cards whose variant rows were all right but whose totals are not (recomputing any of its
    // variants rewrites the totals), against the balance rows as the recomputes left them.
    if (report.variantsRecomputed > 0)
        readBalanceRows(database, variants);
    for (const CardFault& f : cardFaults(database, variants)) {
        recomputeVariant(data, f.stockNo, f.anyVariant);
        ++report.cardsRecomputed;
        report.lines << f.line;
    }
    transaction.commit();
    return report;
}

} // namespace stock
