/*
 * Finds the latest exchange rate at or before a moment with one SQLite query, and derives from it
 * what the main form should show. aktifdovizkurlari calls rateOfTheMoment, which binds the symbol,
 * date and time to a Statement and takes at most one row. Database errors surface as
 * RateLookupError, while a missing rate stays 0 and 0.
 */
#include "core/helpers/rate_of_the_moment.h"

#include <sqlite3.h>

#include "db/turkish.h"

namespace core {

namespace {

// TARIH <= date gives the index a range to seek to; the OR then passes over the rows of that very
// date whose time is later. A blank SAAT sorts first within its date and counts as midnight.
QByteArray lookupSql()
{
    // For the 10th at 14:00, a row of the 10th at 15:00 is passed over and one of the 10th at
    // 09:00 beats one of the 9th at 18:00. Comparing dates and times as text works because both
    // are zero-padded, largest unit first.
    return QByteArrayLiteral("SELECT ALISKURU, SATISKURU FROM dvz_dty WHERE SIMGESI = ?1 COLLATE ")
        + QByteArray(db::turkish::kCollationNoCase)
        + QByteArrayLiteral(" AND TARIH <= ?2 AND (TARIH < ?2 OR SAAT IS NULL OR SAAT <= ?3)"
                            " ORDER BY TARIH DESC, SAAT DESC LIMIT 1");
}

// Owns one prepared statement and finalizes it on scope exit, also when a bind or step throws.
// Copying is disabled because two owners would finalize the same statement twice.
class Statement {
public:
    Statement(sqlite3* handle, const QByteArray& sql) : handle_(handle)
    {
        if (sqlite3_prepare_v2(handle, sql.constData(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
            fail();
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy, since utf8 is gone when bind returns,
        // before the step runs.
        if (sqlite3_bind_text(stmt_, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT)
            != SQLITE_OK)
            fail();
    }
    bool step()
    {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            fail();
        return false;
    }
    // Valid only after step() returned true; columns count from 0, whereas bind indexes count from
    // 1. A NULL rate reads as 0.0.
    double real(int column) const { return sqlite3_column_double(stmt_, column); }

private:
    [[noreturn]] void fail() const
    {
        throw RateLookupError(std::string("Döviz kuru okunamadı: ") + sqlite3_errmsg(handle_));
    }
    sqlite3* handle_;
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace

ExchangeRates rateOfTheMoment(sqlite3* handle, const QString& symbol, const QDate& date, const QTime& time)
{
    if (!handle)
        throw RateLookupError("Döviz kuru okunamadı: veritabanı açık değil");
    ExchangeRates rates;
    // The handle is checked before the date, so a closed database is reported even when the date
    // is blank.
    if (!date.isValid())
        return rates;
    const QString timeText = time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QStringLiteral("00:00:00");

    Statement statement(handle, lookupSql());
    statement.bind(1, symbol);
    statement.bind(2, date.toString(QStringLiteral("yyyy-MM-dd")));
    statement.bind(3, timeText);
    if (statement.step()) {
        rates.buying = statement.real(0);
        rates.selling = statement.real(1);
    }
    return rates;
}

RateLookupOutcome aktifdovizkurlari(sqlite3* handle, const QString& symbol, const QDate& date, const QTime& time,
                                    bool doviz_karti_acik, bool kur_gosterimini_durdur)
{
    const ExchangeRates rates = rateOfTheMoment(handle, symbol, date, time);
    RateLookupOutcome outcome;
    outcome.aktif_alis_kuru = rates.buying;
    outcome.aktif_satis_kuru = rates.selling;
    outcome.showOnCurrencyCard = doviz_karti_acik && !kur_gosterimini_durdur;
    // Cleared in the outcome whatever the caller passed in; the incoming flag affects just this
    // lookup's display.
    outcome.kur_gosterimini_durdur = false;
    return outcome;
}

} // namespace core
