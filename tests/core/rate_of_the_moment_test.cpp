/*
 * Tests the lookup of the exchange rate in force at a given moment, run against an in-memory
 * SQLite table. Before each test the fixture opens the database, registers the Turkish collation,
 * then creates the table, its indexes and the rows; the collation has to come before the index
 * that names it. Tests go through at(), or call the core functions directly when they need another
 * handle or the display decision. They cover which row wins, how SQLite reaches it, that database
 * faults throw while a missing rate is zero, and when the result is shown on the card.
 */
#include <QDate>
#include <QString>
#include <QTime>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/helpers/rate_of_the_moment.h"

namespace {

// Case folding with the Turkish pairs (i/İ, ı/I), standing in for the data layer's collation of the
// same name on this bare handle.
int turkishNoCase(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    // SQLite hands a collation byte lengths and does not promise a terminating zero, so the length
    // has to bound the conversion.
    const auto fold = [](const void* text, int length) {
        QString s = QString::fromUtf8(static_cast<const char*>(text), length);
        // Must run before toUpper(), which ignores the locale and would turn both i and ı into I.
        // With it "ali" folds to "ALİ" and "alı" to "ALI", so the two stay different.
        s.replace(QChar(u'i'), QChar(u'İ')).replace(QChar(u'ı'), QChar(u'I'));
        return s.toUpper();
    };
    // The sign of the result orders the index entries, so it must stay consistent for the same
    // pair of texts.
    return QString::compare(fold(a, lengthA), fold(b, lengthB));
}

// Each test gets a database of its own, so one may add rows or drop the table without touching the
// others.
class RateOfTheMoment : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on a
        // half-built database.
        ASSERT_EQ(sqlite3_open(":memory:", &handle_), SQLITE_OK);
        ASSERT_EQ(sqlite3_create_collation(handle_, "TR_NOCASE", SQLITE_UTF8, nullptr, turkishNoCase), SQLITE_OK);
        exec("CREATE TABLE dvz_dty (AUTO_DVZ_DTY_NO INTEGER PRIMARY KEY AUTOINCREMENT, SIMGESI TEXT,"
             " TARIH TEXT, SAAT TEXT, ALISKURU REAL, SATISKURU REAL)");
        // Gives the planner a second candidate that lacks the symbol; the plan test insists on the
        // other index by name.
        exec("CREATE INDEX dvz_dty__i_tarih_saat ON dvz_dty (TARIH, SAAT)");
        // SQLite can seek on SIMGESI here only for a comparison under the same collation, hence
        // the COLLATE in the index itself.
        exec("CREATE INDEX dvz_dty__i_simge_tarih_saat ON dvz_dty (SIMGESI COLLATE TR_NOCASE, TARIH, SAAT)");
        // Rows out of date order on purpose: the lookup must not depend on insertion order.
        addRate("USD", "2024-03-01", "15:00:00", 2.1, 2.2);
        addRate("EUR", "2024-03-01", "11:00:00", 5.1, 5.2);
        addRate("USD", "2024-02-28", "18:00:00", 0.9, 0.95);
        addRate("USD", "2024-03-01", "10:00:00", 1.1, 1.2);
        addRate("EUR", "2024-03-02", "09:00:00", 6.1, 6.2);
        addRate("USD", "2023-12-31", "23:59:59", 0.5, 0.55);
    }
    // sqlite3_close() refuses while statements are open, so every statement prepared in this
    // fixture's tests has to be finalized first.
    void TearDown() override { sqlite3_close(handle_); }

    // A failed ASSERT leaves just this helper; the caller goes on with the failure recorded.
    void exec(const char* sql)
    {
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(handle_, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    }
    // A null time stores a row whose SAAT is NULL.
    void addRate(const char* symbol, const char* date, const char* time, double buying, double selling)
    {
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(handle_,
                                     "INSERT INTO dvz_dty (SIMGESI, TARIH, SAAT, ALISKURU, SATISKURU)"
                                     " VALUES (?, ?, ?, ?, ?)",
                                     -1, &stmt, nullptr),
                  SQLITE_OK);
        sqlite3_bind_text(stmt, 1, symbol, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, date, -1, SQLITE_TRANSIENT);
        // A parameter left unbound is NULL to SQLite, which is how the row without a time comes
        // about.
        if (time)
            sqlite3_bind_text(stmt, 3, time, -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(stmt, 4, buying);
        sqlite3_bind_double(stmt, 5, selling);
        // EXPECT rather than ASSERT, so that the statement is still finalized after a failed
        // insert.
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
        sqlite3_finalize(stmt);
    }
    core::ExchangeRates at(const char* symbol, const QDate& date, const QTime& time)
    {
        return core::rateOfTheMoment(handle_, QString::fromUtf8(symbol), date, time);
    }

    sqlite3* handle_ = nullptr;
};

} // namespace

// The date decides before the time. For USD on 2024-03-01 at 09:00 both rows of that day are too
// late, and 2024-02-28 18:00 beats 2023-12-31 23:59:59 although its clock time is smaller.
TEST_F(RateOfTheMoment, LatestRowAtOrBeforeTheMomentOfThatSymbol)
{
    struct Case {
        const char* symbol;
        QDate date;
        QTime time;
        double buying;
        double selling;
    };
    const Case cases[] = {
        // same date: an earlier time is taken, a later one passed over, an equal one taken
        {"USD", QDate(2024, 3, 1), QTime(12, 0), 1.1, 1.2},
        {"USD", QDate(2024, 3, 1), QTime(15, 0), 2.1, 2.2},
        {"USD", QDate(2024, 3, 1), QTime(14, 59, 59), 1.1, 1.2},
        {"USD", QDate(2024, 3, 1), QTime(10, 0), 1.1, 1.2},
        // before the day's first rate: the latest of an earlier date, whatever its time
        {"USD", QDate(2024, 3, 1), QTime(9, 0), 0.9, 0.95},
        {"USD", QDate(2024, 2, 29), QTime(0, 0), 0.9, 0.95},
        // next day at midnight: the previous day's last rate
        {"USD", QDate(2024, 3, 2), QTime(0, 0), 2.1, 2.2},
        {"USD", QDate(2030, 1, 1), QTime(0, 0), 2.1, 2.2},
        // across a year end
        {"USD", QDate(2024, 1, 1), QTime(8, 0), 0.5, 0.55},
        // before every rate of the symbol: none
        {"USD", QDate(2023, 12, 31), QTime(23, 59, 58), 0, 0},
        // the symbols do not mix: USD has a 10:00 rate, EUR none before 11:00
        {"EUR", QDate(2024, 3, 1), QTime(10, 30), 0, 0},
        {"EUR", QDate(2024, 3, 1), QTime(12, 0), 5.1, 5.2},
        {"EUR", QDate(2024, 3, 2), QTime(8, 59, 59), 5.1, 5.2},
        {"EUR", QDate(2024, 3, 2), QTime(9, 0), 6.1, 6.2},
        // a symbol without rows
        {"GBP", QDate(2024, 3, 1), QTime(12, 0), 0, 0},
        {"", QDate(2024, 3, 1), QTime(12, 0), 0, 0},
        // the symbol is compared ignoring case
        {"usd", QDate(2024, 3, 1), QTime(12, 0), 1.1, 1.2},
        {"Eur", QDate(2024, 3, 1), QTime(12, 0), 5.1, 5.2},
        // a blank time is midnight; a blank date finds nothing
        {"USD", QDate(2024, 3, 2), QTime(), 2.1, 2.2},
        {"USD", QDate(), QTime(12, 0), 0, 0},
    };
    for (const Case& c : cases) {
        const core::ExchangeRates rates = at(c.symbol, c.date, c.time);
        // Exact comparison works because a REAL column keeps the double unchanged and no
        // arithmetic is done on it here.
        EXPECT_EQ(rates.buying, c.buying)
            << c.symbol << " " << c.date.toString(Qt::ISODate).toStdString() << " " << c.time.toString().toStdString();
        EXPECT_EQ(rates.selling, c.selling)
            << c.symbol << " " << c.date.toString(Qt::ISODate).toStdString() << " " << c.time.toString().toStdString();
    }
}

// At 11:00 the untimed row wins because 12:00 is still ahead; at 12:00 both rows qualify and the
// timed one is later. The evening before, neither counts and the rate is 0.
TEST_F(RateOfTheMoment, RowWithoutTimeCountsAsMidnightOfItsDate)
{
    addRate("CHF", "2024-03-05", nullptr, 7.1, 7.2);
    addRate("CHF", "2024-03-05", "12:00:00", 8.1, 8.2);
    EXPECT_EQ(at("CHF", QDate(2024, 3, 5), QTime(0, 0)).buying, 7.1);
    EXPECT_EQ(at("CHF", QDate(2024, 3, 5), QTime(11, 0)).buying, 7.1);
    EXPECT_EQ(at("CHF", QDate(2024, 3, 5), QTime(12, 0)).buying, 8.1);
    EXPECT_EQ(at("CHF", QDate(2024, 3, 4), QTime(23, 0)).buying, 0.0);
}

TEST_F(RateOfTheMoment, OneIndexSeekWithoutSortingOrScanning)
{
    // Capture the statement the lookup runs and ask SQLite how it would run it.
    std::string lookupSql;
    sqlite3_trace_v2(
        handle_, SQLITE_TRACE_STMT,
        [](unsigned, void* context, void*, void* sql) {
            // For this event SQLite passes the statement text with its placeholders unexpanded, so
            // it can be prepared again below without binding values.
            const std::string text = static_cast<const char*>(sql);
            // Other statements on the handle are traced too; the prefix picks out the lookup. If
            // its text begins differently, lookupSql stays empty and the test stops at the check
            // below.
            if (text.rfind("SELECT ALISKURU", 0) == 0)
                *static_cast<std::string*>(context) = text;
            return 0;
        },
        &lookupSql);
    at("USD", QDate(2024, 3, 1), QTime(12, 0));
    // Tracing ends before the test prepares its own statement, and before the local string it
    // writes to goes away.
    sqlite3_trace_v2(handle_, 0, nullptr, nullptr);
    ASSERT_FALSE(lookupSql.empty());

    sqlite3_stmt* plan = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(handle_, ("EXPLAIN QUERY PLAN " + lookupSql).c_str(), -1, &plan, nullptr), SQLITE_OK);
    std::string details;
    // Column 3 of EXPLAIN QUERY PLAN holds the readable detail of each step.
    while (sqlite3_step(plan) == SQLITE_ROW)
        details += std::string(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3))) + "\n";
    sqlite3_finalize(plan);
    EXPECT_NE(details.find("USING INDEX dvz_dty__i_simge_tarih_saat (SIMGESI=? AND TARIH<?)"), std::string::npos)
        << details;
    // A temporary B-tree would mean that SQLite sorts the rows itself instead of reading them in
    // index order.
    EXPECT_EQ(details.find("TEMP B-TREE"), std::string::npos) << details;
    EXPECT_EQ(details.find("SCAN"), std::string::npos) << details;
}

TEST_F(RateOfTheMoment, DatabaseFaultsAreErrorsNotMissingRates)
{
    EXPECT_THROW(core::rateOfTheMoment(nullptr, QStringLiteral("USD"), QDate(2024, 3, 1), QTime(12, 0)),
                 core::RateLookupError);
    // Without the table the query itself fails. That must throw, since a 0/0 result already means
    // that no rate was found.
    exec("DROP TABLE dvz_dty");
    EXPECT_THROW(at("USD", QDate(2024, 3, 1), QTime(12, 0)), core::RateLookupError);
}

// The card shows the result when it is open and the call is not quiet; the rates come back the
// same in all four combinations.
TEST_F(RateOfTheMoment, LookupOutcomeShowsOnTheOpenCardUnlessQuietAndClearsTheQuietFlag)
{
    struct Case {
        bool cardOpen;
        bool quiet;
        bool shown;
    };
    const Case cases[] = {{false, false, false}, {false, true, false}, {true, false, true}, {true, true, false}};
    for (const Case& c : cases) {
        const core::RateLookupOutcome outcome = core::aktifdovizkurlari(
            handle_, QStringLiteral("USD"), QDate(2024, 3, 1), QTime(12, 0), c.cardOpen, c.quiet);
        EXPECT_EQ(outcome.aktif_alis_kuru, 1.1);
        EXPECT_EQ(outcome.aktif_satis_kuru, 1.2);
        EXPECT_EQ(outcome.showOnCurrencyCard, c.shown) << c.cardOpen << c.quiet;
        // False even when quiet went in as true, so a caller storing this value back silences one
        // lookup and not the next.
        EXPECT_FALSE(outcome.kur_gosterimini_durdur);
    }
    const core::RateLookupOutcome none =
        core::aktifdovizkurlari(handle_, QStringLiteral("GBP"), QDate(2024, 3, 1), QTime(12, 0), true, false);
    EXPECT_EQ(none.aktif_alis_kuru, 0.0);
    EXPECT_EQ(none.aktif_satis_kuru, 0.0);
    EXPECT_TRUE(none.showOnCurrencyCard); // the card shows the zeros too
}
