#include "stock/balance_check.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// The variants of every card, by stock number. Most cards have few variants, so a row finds its
// own by one look-up of the stock number and a comparison of its texts with each variant in turn
// (no hash of the texts); a card with more than kScanned variants gets an index by its texts.
class VariantTable {
public:
    VariantSums& at(double stockNo, const std::string& texts)
    {
        Card& card = byStock_[stockNo];
        std::vector<VariantSums>& variants = card.variants;
        if (card.byTexts.empty()) {
            for (VariantSums& v : variants)
                if (v.texts == texts)
                    return v;
            variants.push_back({texts});
            if (variants.size() > kScanned)
                for (std::size_t i = 0; i < variants.size(); ++i)
                    card.byTexts.emplace(variants[i].texts, i);
            return variants.back();
        }
        const auto [found, added] = card.byTexts.try_emplace(texts, variants.size());
        if (added)
            variants.push_back({texts});
        return variants[found->second];
    }
    const std::vector<VariantSums>* of(double stockNo) const
    {
        const auto found = byStock_.find(stockNo);
        return found == byStock_.end() ? nullptr : &found->second.variants;
    }
    template <class Each> void forEach(Each each) const
    {
        for (const auto& [stockNo, card] : byStock_)
            for (const VariantSums& v : card.variants)
                each(stockNo, v);
    }
    template <class Each> void forEachVariant(Each each)
    {
        for (auto& [stockNo, card] : byStock_)
            for (VariantSums& v : card.variants)
                each(v);
    }

private:
    static constexpr std::size_t kScanned = 16;
    struct Card {
        std::vector<VariantSums> variants; // in the order first met
        std::unordered_map<std::string, std::size_t> byTexts; // once there are more than kScanned
    };
    std::unordered_map<double, Card> byStock_;
};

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

// The balance rows of every variant read into `variants`, what they held before forgotten.
void readBalanceRows(const db::Database& database, VariantTable& variants)
{
    variants.forEachVariant([](VariantSums& v) { v.rows = {}; });
    std::string texts;
    db::walkRows(database,
                 QStringLiteral("SELECT STOKNO, DEPONO, PARTINO, RENK, RENKKODU, BEDENNO, TOPCIKAN, TOPGIREN, "
                                "BIRIM2_MIKTARI_CIKAN, BIRIM2_MIKTARI_GIREN, KPB_TOPCIKISTUTARI, "
                                "KPB_TOPGIRISTUTARI, KALAN_MIKTAR, DEV_MIKTAR, BIRIM2_DEV_MIKTAR "
                                "FROM sh_bky WHERE STOKNO IS NOT NULL"),
                 {}, [&](const db::RowReader& row) {
                     readTexts(row, texts);
                     BalanceRows& rows = variants.at(row.number(0), texts).rows;
                     ++rows.count;
                     for (int i = 0; i < 6; ++i)
                         rows.sums.v[i] += row.number(6 + i);
                     rows.carried += row.number(13);
                     rows.carriedSecondUnit += row.number(14);
                     const double remaining = row.number(13) + row.number(7) - row.number(6);
                     rows.gap = std::max(rows.gap, std::abs(row.number(12) - remaining));
                 });
}

// Every variant's movements summed and its balance rows read, with the check's progress shown:
// the movements once, in table order (no sort of the movements, whose table is by far the
// larger), then the balance rows once.
VariantTable readVariants(const db::Database& database)
{
    ui::ProgressRun run(QStringLiteral("Stok Bakiyeleri Hareketlerle Karşılaştırılıyor.."), 100);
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
            // In, out and carried over of the quantity, then of the second unit, as the card's columns.
            double totals[6] = {0, 0, 0, 0, 0, 0};
            const std::vector<VariantSums>* ofCard = variants.of(stockNo);
            if (ofCard)
                for (const VariantSums& v : *ofCard) {
                    if (isScrapDepotName(depotOf(v.texts)))
                        continue;
                    const BalanceRows& r = v.rows;
                    const double add[6] = {r.sums.v[1], r.sums.v[0], r.carried,
                                           r.sums.v[3], r.sums.v[2], r.carriedSecondUnit};
                    for (int i = 0; i < 6; ++i)
                        totals[i] += add[i];
                }
            bool wrong = false;
            for (int i = 0; i < 6; ++i)
                wrong = wrong || differs(totals[i], card.number(1 + i));
            const double remaining = card.number(3) + card.number(1) - card.number(2);
            wrong = wrong || differs(remaining, card.number(7));
            if (!wrong)
                return;
            CardFault f{stockNo, {}, describe(card.text(8), card.text(9), nullptr)};
            if (ofCard && !ofCard->empty())
                f.anyVariant = variantOfKey({stockNo, ofCard->front().texts});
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
