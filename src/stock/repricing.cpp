#include "stock/repricing.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <functional>
#include <QTime>
#include <optional>
#include <sqlite3.h>

#include "core/data/data_modules.h"
#include "core/helpers/rounding.h"
#include "db/query.h"
#include "db/row_walk.h"
#include "db/errors.h"
#include "db/table.h"
#include "db/transaction.h"
#include "stock/card_currency_check.h"
#include "stock/card_post_notices.h"
#include "stock/field_names.h"
#include "stock/permissions.h"
#include "stock/stock_state.h"
#include "ui/messages.h"
#include "ui/progress.h"

namespace stock {

namespace {

// Cards written per transaction: a commit waits for its flush, so a run of 100,000 cards takes one.
constexpr int kBatch = 100000;
// Cards read per statement (a statement binds at most 32,766 values).
constexpr std::size_t kReadChunk = 10000;

struct TagInfo {
    const char* tag;
    const char* field;
    const char* caption;
    const char* planned;
    const char* word; // in the finishing texts
};

const TagInfo& info(PriceTag tag)
{
    static const TagInfo infos[] = {
        {"KPB_ALIŞ", "KPB_ALIS", "Alış Fiyatı :", "Planlanan Alış Fiyatı", "Alış Fiyatı"},
        {"KPB_SATIŞ_1", "KPB_SATIS_1", "Satış Fiyatı :", "Planlanan Satış Fiyatı", "Satış Fiyatı"},
        {"KPB_SATIŞ_2", "KPB_SATIS_2", "Satış Fiyatı-2:", "Planlanan Satış Fiyatı-2", "Satış Fiyatı -2"},
        {"KPB_SATIŞ_3", "KPB_SATIS_3", "Satış Fiyatı-3:", "Planlanan Satış Fiyatı-3", "Satış Fiyatı -3"},
        {"KPB_SATIŞ_4", "KPB_SATIS_4", "Satış Fiyatı-4:", "Planlanan Satış Fiyatı-4", "Satış Fiyatı -4"},
    };
    return infos[int(tag)];
}

QString word(PriceTag tag)
{
    return QString::fromUtf8(info(tag).word);
}

// One card as the walk reads it: the price it starts from (blank reads 0) and what the post's
// checks read.
struct CardRow {
    qint64 key = 0;
    double price = 0;
    bool foreign = false;
    QString symbol;
    CardWarningFacts facts;
};

std::optional<double> number(const db::RowReader& row, int column)
{
    if (row.isNull(column))
        return std::nullopt;
    return row.number(column);
}

// The columns of readSql in order, from the key on.
CardRow readRow(const db::RowReader& row)
{
    CardRow r;
    r.key = row.integer(0);
    r.price = row.number(1);
    r.foreign = row.integer(2) != 0;
    if (r.foreign)
        r.symbol = row.text(3);
    CardWarningFacts& f = r.facts;
    f.negativeWarning = row.integer(6) != 0;
    f.limitWarning = row.integer(7) != 0;
    f.expiredWarning = row.integer(11) != 0;
    f.earlyWarning = row.integer(12) != 0;
    // Every warning needs one of the card's four warning switches: without them nothing else is read.
    if (!f.negativeWarning && !f.limitWarning && !f.expiredWarning && !f.earlyWarning)
        return r;
    f.name = row.text(4);
    f.remaining = row.number(5);
    f.lower = number(row, 8);
    f.upper = number(row, 9);
    f.expiry = QDate::fromString(row.text(10), Qt::ISODate);
    f.earlyDays = number(row, 13);
    return r;
}

// A batch whose keys fill at least a quarter of their range is read and written by passes over that
// range, as a plain UPDATE of the whole table would be: the rows ask two SQL functions whether
// their card is listed and what it gets. The functions are registered on the folder's connection
// (where they stay) and answer from the batch of the walk on their thread; outside a walk every
// card counts as not listed.
const char* const kListed = "kv_repricing_listed";
const char* const kNewValue = "kv_repricing_value";

struct DenseBatch {
    QSet<qint64> listed;
    // The value a listed card with this source value gets; none leaves the card alone.
    std::function<std::optional<double>(double source)> value;
    // The last card asked (the UPDATE asks twice a row: whether to write it, and what).
    qint64 lastKey = 0;
    std::optional<double> lastValue;
    bool asked = false;
};

thread_local DenseBatch* denseBatch = nullptr;

void listedCard(sqlite3_context* context, int, sqlite3_value** arguments)
{
    if (denseBatch && denseBatch->listed.contains(sqlite3_value_int64(arguments[0])))
        sqlite3_result_int(context, 1);
    else
        sqlite3_result_null(context);
}

void newValue(sqlite3_context* context, int, sqlite3_value** arguments)
{
    DenseBatch* batch = denseBatch;
    const qint64 key = sqlite3_value_int64(arguments[0]);
    if (!batch || !batch->listed.contains(key)) {
        sqlite3_result_null(context);
        return;
    }
    if (!batch->asked || batch->lastKey != key) {
        batch->lastValue = batch->value(sqlite3_value_double(arguments[1])); // a blank reads 0
        batch->lastKey = key;
        batch->asked = true;
    }
    if (batch->lastValue)
        sqlite3_result_double(context, *batch->lastValue);
    else
        sqlite3_result_null(context);
}

// The functions registered and the batch offered to them while the scope lasts; ok() is false
// when they could not be registered (the batch is then walked by keys).
class DenseBatchScope {
public:
    DenseBatchScope(const db::Database& database, DenseBatch& batch)
    {
        sqlite3* handle = database.handle();
        // Registered once per connection: registering again would make the connection prepare
        // every statement anew.
        sqlite3_stmt* probe = nullptr;
        ok_ = sqlite3_prepare_v2(handle, "SELECT kv_repricing_listed(0), kv_repricing_value(0, 0)", -1, &probe,
                                 nullptr)
            == SQLITE_OK;
        sqlite3_finalize(probe);
        if (!ok_)
            ok_ = sqlite3_create_function_v2(handle, kListed, 1, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr,
                                             &listedCard, nullptr, nullptr, nullptr)
                    == SQLITE_OK
                && sqlite3_create_function_v2(handle, kNewValue, 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr,
                                              &newValue, nullptr, nullptr, nullptr)
                    == SQLITE_OK;
        if (ok_)
            denseBatch = &batch;
    }
    ~DenseBatchScope()
    {
        if (ok_)
            denseBatch = nullptr;
    }
    DenseBatchScope(const DenseBatchScope&) = delete;
    DenseBatchScope& operator=(const DenseBatchScope&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

// The columns readRow reads, the source price second.
QString readColumns(const QString& readColumn)
{
    return QStringLiteral("AUTO_STOKNO, %1, DOVIZFIYATLARINI_KULLAN, DOVIZ_PARASIMGE, CINSI, KALAN_MIKTAR, "
                          "EKSIYEDUSME_UYARISI, LIMITSINIRLARI_UYARISI, ALTLIMIT, USTLIMIT, SONKULTARIHI, "
                          "SONKULLANMATARIH_UYARISI, LOGICAL2, NUMBER2")
        .arg(readColumn);
}

// Walks the snapshot in batches: reads each batch's cards with one SELECT, and in the snapshot's
// order checks each card as its post would, raises its warnings and writes `column` := the value
// `compute` gives (nothing when it gives none) with the user stamp and the change moment. A card
// no longer stored is passed over.
template <class Compute>
RepricingResult walk(core::TData& data, const std::vector<QVariant>& keys, const QString& label,
                     const QString& readColumn, const QString& column, Compute&& compute)
{
    RepricingResult result;
    result.total = int(keys.size());
    if (keys.empty())
        return result;
    if (!data.stok().permits(db::Write::Edit))
        requireStockRight(StockRight::EditCard);
    const db::Database database = data.stok().database();
    const bool stamp = !isSet(stok_kullanici_damgasiz);
    const QString user = platform::appState().value(core::kullanici_adi);
    const QDate today = QDate::currentDate();
    const QTime now = QTime::currentTime();
    const QString day = today.toString(Qt::ISODate);
    const QString time = now.toString(QStringLiteral("HH:mm:ss"));
    // A batch walked by keys is written by chunks, one UPDATE joined to a VALUES list of (key,
    // value); a dense batch by one UPDATE over its range.
    const QString moved =
        QStringLiteral("(DATE1 IS NULL OR DATE1 < :day OR (DATE1 = :day AND (TIME1 IS NULL OR TIME1 < :time)))");
    const QString stamps = QStringLiteral(", ALPHA2 = CASE WHEN :stamp THEN :user ELSE ALPHA2 END, "
                                          "DATE1 = CASE WHEN %1 THEN :day ELSE DATE1 END, "
                                          "TIME1 = CASE WHEN %1 THEN :time ELSE TIME1 END ")
                               .arg(moved);
    const QString update = QStringLiteral("UPDATE stok SET %1 = v.column2").arg(column) + stamps
        + QStringLiteral("FROM (VALUES %1) AS v WHERE stok.AUTO_STOKNO = v.column1");
    const QString valueOfRow = QStringLiteral("%1(AUTO_STOKNO, %2)").arg(QLatin1String(kNewValue), readColumn);
    const QString rangeUpdate = QStringLiteral("UPDATE stok SET %1 = %2").arg(column, valueOfRow) + stamps
        + QStringLiteral("WHERE AUTO_STOKNO BETWEEN :low AND :high AND %1 IS NOT NULL").arg(valueOfRow);
    const QVariant stampValue = user.isEmpty() ? QVariant() : QVariant(user);
    std::vector<std::pair<qint64, double>> pending;
    const auto bindStamps = [&](db::Query& write) {
        write.bindValue(QStringLiteral("stamp"), stamp);
        write.bindValue(QStringLiteral("user"), stampValue);
        write.bindValue(QStringLiteral("day"), day);
        write.bindValue(QStringLiteral("time"), time);
    };
    const auto writeByChunks = [&] {
        constexpr std::size_t kChunk = 500;
        for (std::size_t from = 0; from < pending.size(); from += kChunk) {
            const std::size_t to = std::min(pending.size(), from + kChunk);
            QString rows;
            rows.reserve(int(to - from) * 6);
            for (std::size_t i = from; i < to; ++i)
                rows += i == from ? QStringLiteral("(?,?)") : QStringLiteral(",(?,?)");
            db::Query write(database, update.arg(rows));
            for (std::size_t i = from; i < to; ++i) {
                write.addBindValue(pending[i].first);
                write.addBindValue(pending[i].second);
            }
            bindStamps(write);
            write.exec();
        }
        pending.clear();
    };
    const auto flush = [&] { writeByChunks(); };

    ui::ProgressRun progress(label, result.total, ui::Cancel::Offered);
    // The gauge follows every card (its bar repaints itself when it visibly moves); the window is
    // painted every kCardsAPaint cards, as a paint takes longer than many cards.
    constexpr int kCardsAPaint = 256;
    ui::Progress& window = progress.target();
    int sincePaint = 0;
    const auto step = [&] {
        window.setPosition(window.position() + 1);
        if (++sincePaint == kCardsAPaint) {
            window.refresh();
            sincePaint = 0;
        }
    };
    // A dense batch: the cards whose checks need more than their price (foreign prices, a warning
    // switch on) are read, and checked in the snapshot's order, up to the first refusal or the
    // cancel; then one UPDATE writes every listed card before that point. False when the batch
    // is not dense or the functions could not be registered: it is then walked by keys.
    const auto walkDense = [&](std::size_t at, std::size_t end) -> bool {
        qint64 low = keys[at].toLongLong();
        qint64 high = low;
        DenseBatch batch;
        batch.listed.reserve(qsizetype(end - at));
        for (std::size_t i = at; i < end; ++i) {
            const qint64 key = keys[i].toLongLong();
            low = std::min(low, key);
            high = std::max(high, key);
            batch.listed.insert(key);
        }
        if (double(high - low) + 1 > 4.0 * double(end - at))
            return false;
        const DenseBatchScope offered(database, batch);
        if (!offered.ok())
            return false;
        QHash<qint64, CardRow> checked;
        db::walkRows(database,
                     QStringLiteral("SELECT %1 FROM stok WHERE AUTO_STOKNO BETWEEN ?1 AND ?2 AND "
                                    "(DOVIZFIYATLARINI_KULLAN OR EKSIYEDUSME_UYARISI OR LIMITSINIRLARI_UYARISI "
                                    "OR SONKULLANMATARIH_UYARISI OR LOGICAL2) AND %2(AUTO_STOKNO) IS NOT NULL")
                         .arg(readColumns(readColumn), QLatin1String(kListed)),
                     {low, high}, [&checked](const db::RowReader& row) {
                         CardRow card = readRow(row);
                         const qint64 key = card.key;
                         checked.emplace(key, std::move(card));
                     });
        std::size_t stop = end;
        QString refusal;
        for (std::size_t i = at; i < end && stop == end; ++i) {
            if (progress.cancelRequested()) {
                result.cancelled = true;
                stop = i;
                break;
            }
            step();
            const auto found = checked.constFind(keys[i].toLongLong());
            if (found == checked.constEnd())
                continue;
            if (!compute(*found, result))
                continue;
            refusal = cardCurrencyRefusal(found->foreign, found->symbol);
            if (!refusal.isEmpty()) {
                stop = i;
                break;
            }
            cardWarnings(found->facts, today);
        }
        if (stop < end) {
            batch.listed.clear();
            for (std::size_t i = at; i < stop; ++i)
                batch.listed.insert(keys[i].toLongLong());
        }
        batch.value = [&](double source) {
            CardRow card;
            card.price = source;
            return compute(card, result);
        };
        db::Transaction transaction(database);
        db::Query write(database, rangeUpdate);
        write.bindValue(QStringLiteral("low"), low);
        write.bindValue(QStringLiteral("high"), high);
        bindStamps(write);
        const qint64 written = write.exec();
        transaction.commit();
        result.changed += int(written);
        if (!refusal.isEmpty()) {
            ui::messages().warning(QStringLiteral("Uyarı"), refusal);
            result.refused = true;
            result.error = refusal;
        }
        return true;
    };
    std::size_t at = 0;
    try {
        while (at < keys.size()) {
            const std::size_t end = std::min(keys.size(), at + kBatch);
            if (walkDense(at, end)) {
                if (result.cancelled || result.refused)
                    return result;
                at = end;
                continue;
            }
            QHash<qint64, CardRow> rows;
            rows.reserve(qsizetype(end - at));
            for (std::size_t from = at; from < end; from += kReadChunk) {
                const std::size_t to = std::min(end, from + kReadChunk);
                QVariantList marks;
                marks.reserve(qsizetype(to - from));
                QString places;
                places.reserve(qsizetype(to - from) * 2);
                for (std::size_t i = from; i < to; ++i) {
                    marks << keys[i];
                    places += i == from ? QStringLiteral("?") : QStringLiteral(",?");
                }
                // Read row by row, nothing kept but what the checks need.
                db::walkRows(database,
                             QStringLiteral("SELECT %1 FROM stok WHERE AUTO_STOKNO IN (%2)")
                                 .arg(readColumns(readColumn), places),
                             marks, [&rows](const db::RowReader& row) {
                                 CardRow card = readRow(row);
                                 const qint64 key = card.key;
                                 rows.emplace(key, std::move(card));
                             });
            }

            db::Transaction transaction(database);
            int written = 0; // counted once its batch is committed
            for (std::size_t i = at; i < end; ++i) {
                if (progress.cancelRequested()) {
                    flush();
                    transaction.commit();
                    result.changed += written;
                    result.cancelled = true;
                    return result;
                }
                step();
                const auto found = rows.constFind(keys[i].toLongLong());
                if (found == rows.constEnd())
                    continue;
                const CardRow& row = *found;
                const std::optional<double> value = compute(row, result);
                if (!value)
                    continue;
                const QString refusal = cardCurrencyRefusal(row.foreign, row.symbol);
                if (!refusal.isEmpty()) {
                    flush();
                    transaction.commit();
                    result.changed += written;
                    ui::messages().warning(QStringLiteral("Uyarı"), refusal);
                    result.refused = true;
                    result.error = refusal;
                    return result;
                }
                cardWarnings(row.facts, today);
                pending.emplace_back(row.key, *value);
                ++written;
            }
            flush();
            transaction.commit();
            result.changed += written;
            at = end;
        }
    } catch (const std::exception& e) {
        result.error = QString::fromUtf8(e.what());
    }
    return result;
}

void refreshViews(core::TData& data)
{
    for (db::Table* view : {&data.stok(), &data.stok_2()})
        if (view->isActive() && !view->isEditing())
            view->refresh();
}

} // namespace

double yeni_fiyatimiz(PriceChange mode, PriceDirection direction, double price, double value, int digit)
{
    const double change = mode == PriceChange::Percent ? price * value / 100 : value;
    const double raw = direction == PriceDirection::Raise ? price + change : price - change;
    return core::roundHalfEven(raw, -digit);
}

int roundingDigit(int item)
{
    if (item < 0 || item > 6)
        item = 2;
    return item - 4;
}

QStringList roundingItems()
{
    return {QStringLiteral("123,1234"), QStringLiteral("123,123"), QStringLiteral("123,12"), QStringLiteral("123,1"),
            QStringLiteral("123"),      QStringLiteral("120"),     QStringLiteral("100")};
}

QString priceTagText(PriceTag tag)
{
    return QString::fromUtf8(info(tag).tag);
}
QString priceField(PriceTag tag)
{
    return QString::fromUtf8(info(tag).field);
}
QString priceCaption(PriceTag tag)
{
    return QString::fromUtf8(info(tag).caption);
}
QString plannedColumnTitle(PriceTag tag)
{
    return QString::fromUtf8(info(tag).planned);
}

PriceTag priceTagOf(int kind, int saleItem)
{
    if (kind == 0)
        return PriceTag::Purchase;
    return PriceTag(1 + std::clamp(saleItem, 0, 3));
}

QString finishQuestion(PriceTag target)
{
    return QStringLiteral("Planlanan Fiyatlar, Stok Kartına ") + word(target)
        + QStringLiteral(" Olarak Aktarılacak.\r\rDevam Edilsin Mi.");
}

QString zeroQuestion(PriceTag target)
{
    return QStringLiteral("Listede Planlanan ") + word(target)
        + QStringLiteral(": Sıfır ( 0 ) olan kayıtlar var.\r\r Sıfır ( 0 ) olan kayıtlar da aktarılsın Mı?");
}

QString finishedMessage(PriceTag target, int listed)
{
    const QString what = target == PriceTag::Purchase ? QStringLiteral("Alış Fiyatları") : word(target);
    return QStringLiteral("Listedeki Kayıtların (") + QString::number(listed) + QStringLiteral(" Adet), ") + what
        + QStringLiteral(" Güncellendi.");
}

RepricingResult planPrices(core::TData& data, const std::vector<QVariant>& keys, const Repricing& r)
{
    RepricingResult result =
        walk(data, keys, QStringLiteral("Planlanan Fiyatlar Hesaplanıyor..."), priceField(r.source),
             QLatin1String(fields::kPlannedPrice), [&r](const CardRow& row, RepricingResult& run) -> std::optional<double> {
                 const double planned = yeni_fiyatimiz(r.mode, r.direction, row.price, r.value, r.digit);
                 if (planned == 0)
                     run.zeroPrice = true;
                 return planned;
             });
    refreshViews(data);
    return result;
}

RepricingResult applyPlannedPrices(core::TData& data, const std::vector<QVariant>& keys, PriceTag target,
                                   bool copyZeros)
{
    RepricingResult result =
        walk(data, keys, QStringLiteral("Fiyatlar Aktarılıyor..."), QLatin1String(fields::kPlannedPrice), priceField(target),
             [copyZeros](const CardRow& row, RepricingResult&) -> std::optional<double> {
                 const double planned = row.price;
                 if (planned == 0 && !copyZeros)
                     return std::nullopt;
                 return planned;
             });
    refreshViews(data);
    return result;
}

} // namespace stock
