#include "stock/balance_check.h"

#include <QByteArray>
#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/data/data_modules.h"
#include "db/query.h"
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
    bool operator==(const VariantKey&) const = default;
};

struct VariantKeyHash {
    std::size_t operator()(const VariantKey& k) const noexcept
    {
        return std::hash<std::string>()(k.texts) ^ (std::hash<double>()(k.stockNo) * 31);
    }
};

// The key of the current row whose columns 0 to 5 are STOKNO and the five texts.
void readKey(const db::RowReader& row, VariantKey& key)
{
    key.stockNo = row.number(0);
    key.texts.clear();
    for (int column = 1; column <= 5; ++column) {
        if (row.isNull(column)) {
            key.texts.push_back('\0');
            continue;
        }
        const QByteArrayView bytes = row.utf8(column);
        const std::uint32_t length = std::uint32_t(bytes.size());
        key.texts.push_back('\1');
        key.texts.append(reinterpret_cast<const char*>(&length), sizeof length);
        key.texts.append(bytes.data(), std::size_t(bytes.size()));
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

// What the balance rows of one variant hold: their count, their sums and the largest gap between a
// row's remaining quantity and carried-over + in − out.
struct BalanceRows {
    int count = 0;
    Sums sums;
    double gap = 0;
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

// The variants whose movements and balance rows disagree, in both directions: movements without a
// row, rows without movements that still hold sums, duplicate rows, a remaining quantity that is
// not carried-over + in − out. Only variants of existing cards. The movements are read once, in
// table order, and summed by variant in memory; the balance rows are read once and compared with
// those sums (no sort of the movements, whose table is by far the larger).
std::vector<VariantFault> variantFaults(const db::Database& database)
{
    ui::ProgressRun run(QStringLiteral("Stok Bakiyeleri Hareketlerle Karşılaştırılıyor.."), 100);
    std::unordered_map<VariantKey, Sums, VariantKeyHash> moved;
    {
        ScanProgress progress(database, QStringLiteral("s_hrkt"), run, 0, 90);
        VariantKey key;
        db::walkRows(database,
                     QStringLiteral("SELECT STOKNO, DEPONO, PARTINO, RENK, RENKKODU, BEDENNO, TUTAR_TUR, MIKTAR, "
                                    "BIRIM2_MIKTARI, KPB_TUTARI, rowid FROM s_hrkt WHERE STOKNO IS NOT NULL"),
                     {}, [&](const db::RowReader& row) {
                         readKey(row, key);
                         Sums& sums = moved[key];
                         const int out = row.number(6) != 0 ? 0 : 1; // TUTAR_TUR set: an exit
                         for (int i = 0; i < 3; ++i)
                             if (!row.isNull(7 + i))
                                 sums.v[2 * i + out] += row.number(7 + i);
                         progress.at(row.integer(10));
                     });
    }
    std::unordered_map<VariantKey, BalanceRows, VariantKeyHash> stored;
    {
        VariantKey key;
        db::walkRows(database,
                     QStringLiteral("SELECT STOKNO, DEPONO, PARTINO, RENK, RENKKODU, BEDENNO, TOPCIKAN, TOPGIREN, "
                                    "BIRIM2_MIKTARI_CIKAN, BIRIM2_MIKTARI_GIREN, KPB_TOPCIKISTUTARI, "
                                    "KPB_TOPGIRISTUTARI, KALAN_MIKTAR, DEV_MIKTAR FROM sh_bky WHERE STOKNO IS NOT NULL"),
                     {}, [&](const db::RowReader& row) {
                         readKey(row, key);
                         BalanceRows& rows = stored[key];
                         ++rows.count;
                         for (int i = 0; i < 6; ++i)
                             rows.sums.v[i] += row.number(6 + i);
                         const double remaining = row.number(13) + row.number(7) - row.number(6);
                         rows.gap = std::max(rows.gap, std::abs(row.number(12) - remaining));
                     });
    }
    run.target().setPosition(95);
    const auto wrongRows = [](const BalanceRows& rows) { return rows.count > 1 || rows.gap > 1e-6; };
    std::vector<VariantKey> wrong;
    for (const auto& [key, sums] : moved) {
        const auto found = stored.find(key);
        bool bad = found == stored.end() || wrongRows(found->second);
        for (int i = 0; i < 6 && !bad; ++i)
            bad = differs(sums.v[i], found->second.sums.v[i]);
        if (bad)
            wrong.push_back(key);
    }
    for (const auto& [key, rows] : stored) {
        if (moved.count(key))
            continue;
        bool bad = wrongRows(rows);
        for (int i = 0; i < 6 && !bad; ++i)
            bad = rows.sums.v[i] != 0;
        if (bad)
            wrong.push_back(key);
    }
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
        const auto texts = keyTexts(key);
        VariantFault f;
        f.stockNo = key.stockNo;
        f.variant = {QString::fromUtf8(texts[0].bytes), QString::fromUtf8(texts[1].bytes),
                     QString::fromUtf8(texts[2].bytes), QString::fromUtf8(texts[3].bytes),
                     QString::fromUtf8(texts[4].bytes)};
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
// quantity is not carried-over + in − out). The scrap test is the program's own, so the rows are
// summed per depot in SQL and the depots sorted here.
std::vector<CardFault> cardFaults(const db::Database& database)
{
    struct Totals {
        double v[6] = {0, 0, 0, 0, 0, 0};
        Variant variant;
        bool hasRow = false;
    };
    QHash<double, Totals> totals;
    {
        db::Query q(database,
                    QStringLiteral(
                        "SELECT STOKNO, DEPONO, PARTINO, RENK, RENKKODU, BEDENNO, TOTAL(TOPGIREN), "
                        "TOTAL(TOPCIKAN), TOTAL(DEV_MIKTAR), TOTAL(BIRIM2_MIKTARI_GIREN), "
                        "TOTAL(BIRIM2_MIKTARI_CIKAN), TOTAL(BIRIM2_DEV_MIKTAR) FROM sh_bky GROUP BY STOKNO, DEPONO"));
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            Totals& t = totals[q.field(0).asFloat()];
            if (!t.hasRow) {
                t.variant = variantOf(q);
                t.hasRow = true;
            }
            if (fire_deposu_mu(q.field(1).asString()))
                continue;
            for (int i = 0; i < 6; ++i)
                t.v[i] += q.field(6 + i).asFloat();
        }
    }
    db::Query cards(database,
                    QStringLiteral("SELECT AUTO_STOKNO, STOKKODU, CINSI, HRKT_GIREN, HRKT_CIKAN, DEV_MIKTAR, "
                                   "BIRIM2_HRKT_GIREN, BIRIM2_HRKT_CIKAN, BIRIM2_DEV_MIKTAR, KALAN_MIKTAR "
                                   "FROM stok ORDER BY AUTO_STOKNO"));
    cards.open();
    std::vector<CardFault> faults;
    for (cards.first(); !cards.eof(); cards.next()) {
        const double stockNo = cards.field(0).asFloat();
        const Totals t = totals.value(stockNo);
        bool wrong = false;
        for (int i = 0; i < 6; ++i)
            wrong = wrong || differs(t.v[i], cards.field(3 + i).asFloat());
        const double remaining = cards.field(5).asFloat() + cards.field(3).asFloat() - cards.field(4).asFloat();
        wrong = wrong || differs(remaining, cards.field(9).asFloat());
        if (wrong)
            faults.push_back(
                {stockNo, t.variant, describe(cards.field(1).asString(), cards.field(2).asString(), nullptr)});
    }
    return faults;
}

} // namespace

BalanceCheckReport findStockBalanceFaults(core::TData& data)
{
    const db::Database database = data.s_hrkt().database();
    BalanceCheckReport report;
    for (const VariantFault& f : variantFaults(database)) {
        ++report.variantsRecomputed;
        report.lines << f.line;
    }
    for (const CardFault& f : cardFaults(database)) {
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
    for (const VariantFault& f : variantFaults(database)) {
        recomputeVariant(data, f.stockNo, f.variant);
        ++report.variantsRecomputed;
        report.lines << f.line;
    }
    // Cards whose variant rows were all right but whose totals are not (recomputing any of its
    // variants rewrites the totals).
    for (const CardFault& f : cardFaults(database)) {
        recomputeVariant(data, f.stockNo, f.anyVariant);
        ++report.cardsRecomputed;
        report.lines << f.line;
    }
    transaction.commit();
    return report;
}

} // namespace stock
