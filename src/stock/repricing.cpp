#include "stock/repricing.h"

#include <QDate>
#include <QHash>
#include <QTime>
#include <optional>

#include "core/data/data_modules.h"
#include "core/helpers/rounding.h"
#include "db/query.h"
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

// Cards read and written per transaction.
constexpr int kBatch = 10000;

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

// One card as the walk reads it: the price it starts from and what the post's checks read.
struct CardRow {
    QVariant key;
    QVariant price;
    bool foreign = false;
    QString symbol;
    CardWarningFacts facts;
};

std::optional<double> number(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

CardRow readRow(const db::Query& q)
{
    CardRow r;
    r.key = q.field(0).value();
    r.price = q.field(1).value();
    r.foreign = q.field(2).value().toInt() != 0;
    r.symbol = q.field(3).value().toString();
    CardWarningFacts& f = r.facts;
    f.name = q.field(4).value().toString();
    f.remaining = q.field(5).value().toDouble();
    f.negativeWarning = q.field(6).value().toInt() != 0;
    f.limitWarning = q.field(7).value().toInt() != 0;
    f.lower = number(q.field(8).value());
    f.upper = number(q.field(9).value());
    f.expiry = QDate::fromString(q.field(10).value().toString(), Qt::ISODate);
    f.expiredWarning = q.field(11).value().toInt() != 0;
    f.earlyWarning = q.field(12).value().toInt() != 0;
    f.earlyDays = number(q.field(13).value());
    return r;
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
    if (!isSet(stok_programdan_duzenleniyor))
        requireStockRight(StockRight::EditCard);
    const db::Database database = data.stok().database();
    const bool stamp = !isSet(stok_kullanici_damgasiz);
    const QString user = platform::appState().value(core::kullanici_adi);
    const QDate today = QDate::currentDate();
    const QTime now = QTime::currentTime();
    const QString day = today.toString(Qt::ISODate);
    const QString time = now.toString(QStringLiteral("HH:mm:ss"));
    // The cards of a batch are written by chunks, one UPDATE joined to a VALUES list of (key, value).
    const QString moved =
        QStringLiteral("(DATE1 IS NULL OR DATE1 < :day OR (DATE1 = :day AND (TIME1 IS NULL OR TIME1 < :time)))");
    const QString update =
        QStringLiteral("UPDATE stok SET %1 = v.column2, ALPHA2 = CASE WHEN :stamp THEN :user ELSE ALPHA2 END, "
                       "DATE1 = CASE WHEN %2 THEN :day ELSE DATE1 END, "
                       "TIME1 = CASE WHEN %2 THEN :time ELSE TIME1 END "
                       "FROM (VALUES %3) AS v WHERE stok.AUTO_STOKNO = v.column1")
            .arg(column, moved);
    const QVariant stampValue = user.isEmpty() ? QVariant() : QVariant(user);
    std::vector<std::pair<QVariant, QVariant>> pending;
    const auto flush = [&] {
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
            write.bindValue(QStringLiteral("stamp"), stamp);
            write.bindValue(QStringLiteral("user"), stampValue);
            write.bindValue(QStringLiteral("day"), day);
            write.bindValue(QStringLiteral("time"), time);
            write.exec();
        }
        pending.clear();
    };

    ui::ProgressRun progress(label, result.total);
    progress.offerCancel();
    std::size_t at = 0;
    try {
        while (at < keys.size()) {
            const std::size_t end = std::min(keys.size(), at + kBatch);
            QString marks;
            for (std::size_t i = at; i < end; ++i)
                marks += i == at ? QStringLiteral("?") : QStringLiteral(",?");
            db::Query read(
                database,
                QStringLiteral("SELECT AUTO_STOKNO, %1, DOVIZFIYATLARINI_KULLAN, DOVIZ_PARASIMGE, CINSI, "
                               "KALAN_MIKTAR, EKSIYEDUSME_UYARISI, LIMITSINIRLARI_UYARISI, ALTLIMIT, USTLIMIT, "
                               "SONKULTARIHI, SONKULLANMATARIH_UYARISI, LOGICAL2, NUMBER2 FROM stok "
                               "WHERE AUTO_STOKNO IN (%2)")
                    .arg(readColumn, marks));
            for (std::size_t i = at; i < end; ++i)
                read.addBindValue(keys[i]);
            read.open();
            QHash<qint64, CardRow> rows;
            rows.reserve(read.recordCount());
            for (read.first(); !read.eof(); read.next()) {
                CardRow row = readRow(read);
                const qint64 key = row.key.toLongLong();
                rows.emplace(key, std::move(row));
            }
            read.close();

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
                progress.step();
                const auto found = rows.constFind(keys[i].toLongLong());
                if (found == rows.constEnd())
                    continue;
                const CardRow& row = *found;
                const std::optional<QVariant> value = compute(row, result);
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
             QLatin1String(fields::kPlannedPrice), [&r](const CardRow& row, RepricingResult& run) -> std::optional<QVariant> {
                 const double planned = yeni_fiyatimiz(r.mode, r.direction, row.price.toDouble(), r.value, r.digit);
                 if (planned == 0)
                     run.zeroPrice = true;
                 return QVariant(planned);
             });
    refreshViews(data);
    return result;
}

RepricingResult applyPlannedPrices(core::TData& data, const std::vector<QVariant>& keys, PriceTag target,
                                   bool copyZeros)
{
    RepricingResult result =
        walk(data, keys, QStringLiteral("Fiyatlar Aktarılıyor..."), QLatin1String(fields::kPlannedPrice), priceField(target),
             [copyZeros](const CardRow& row, RepricingResult&) -> std::optional<QVariant> {
                 const double planned = row.price.toDouble();
                 if (planned == 0 && !copyZeros)
                     return std::nullopt;
                 return QVariant(planned);
             });
    refreshViews(data);
    return result;
}

} // namespace stock
