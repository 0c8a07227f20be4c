// Counts of filtered views whose terms each have an index: the terms read as sets of rowids from
// their indexes give exactly the rows the filter tested on each row gives, whichever term drives,
// and the form is used only where every term it moves is served by an index alone.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDate>
#include <algorithm>
#include <functional>
#include <iterator>
#include <set>

#include "db/connection.h"
#include "db/data_source.h"
#include "db/rowid_sets.h"
#include "db/table.h"
#include "../support/statement_log.h"
#include "db_test_tables.h"

namespace {

using namespace dbtest;

// The table under test. DEPONO is the one column besides the key with no index, so a term on it
// can only be tested on the rows. ISL_TRH and STOKNO each have an index and also share one, which
// gives the cases where a single index serves two terms.
db::TableDef movements()
{
    db::TableDef def;
    def.fileName = QStringLiteral("s_hrkt.DB");
    def.columns = {column("AUTO_HRKNO", db::FieldType::AutoInc),
                   alpha("KODU", 20),
                   alpha("ADI", 20),
                   column("ISL_TRH", db::FieldType::Date),
                   column("MIKTAR", db::FieldType::Number),
                   alpha("DEPONO", 10),
                   column("STOKNO", db::FieldType::Number)};
    def.primaryKey = {QStringLiteral("AUTO_HRKNO")};
    def.indexes = {index("i_kodu", {"KODU"}, true), index("i_adi", {"ADI"}), index("i_isl_trh", {"ISL_TRH"}),
                   index("i_miktar", {"MIKTAR"}), index("i_stokno", {"STOKNO"}),
                   // One card's movements by date: serves a card and a date range together.
                   index("i_stokno_trh", {"STOKNO", "ISL_TRH"})};
    return def;
}

// The master side of the linked view: its key is matched with STOKNO of the movements.
db::TableDef cards()
{
    db::TableDef def;
    def.fileName = QStringLiteral("stok.DB");
    def.columns = {column("AUTO_STOKNO", db::FieldType::AutoInc), alpha("KODU", 10)};
    def.primaryKey = {QStringLiteral("AUTO_STOKNO")};
    def.indexes = {index("i_kodu", {"KODU"})};
    return def;
}

// The Turkish pairs İ/i and I/ı in codes and names, blank fields in every column.
const char* const kCodes[] = {"İPEK", "ipek",   "IŞIK",   "ışık", "İstanbul", "ısparta",
                              "Ilık", "STK001", "STK002", "abc",  nullptr};
// The lists have 11, 7 and 3 entries, lengths without a common factor, so indexing them by the
// same row number pairs codes, names and depots in changing combinations. A nullptr leaves the
// column NULL.
const char* const kNames[] = {"ılık", "ILIK", "İlik", "ilik", "Şeker", nullptr, "su"};
const char* const kDepots[] = {"Merkez", "Şube", "F-Fire"};
constexpr int kRows = 240;

// Fills 240 movements and five cards by formula, so the content is the same on each run and the
// row counts of a term can be worked out by hand. The rows go in through the raw SQLite handle,
// with one prepared statement inside one transaction.
class RowidSets : public ::testing::Test {
protected:
    RowidSets() : temp({movements(), cards()})
    {
        sqlite3* handle = temp.database().handle();
        sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(handle,
                           "INSERT INTO s_hrkt (KODU, ADI, ISL_TRH, MIKTAR, DEPONO, STOKNO) VALUES (?,?,?,?,?,?)", -1,
                           &insert, nullptr);
        // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text, so the value
        // must outlive the step. The constants do, and the date's buffer lives until the end of
        // the loop's round.
        auto text = [&](int position, const char* value) {
            if (value)
                sqlite3_bind_text(insert, position, value, -1, SQLITE_STATIC);
        };
        for (int i = 0; i < kRows; ++i) {
            text(1, kCodes[i % std::size(kCodes)]);
            text(2, kNames[i % std::size(kNames)]);
            // 7 and 366 have no common factor, so the rows get different days, spread over the
            // leap year 2024. Row 60 gives 420 % 366 = 54, which is 2024-02-24. ISO text sorts in
            // date order, so ranges can be compared as text.
            const QByteArray date = QDate(2024, 1, 1).addDays(i * 7 % 366).toString(Qt::ISODate).toLatin1();
            // Rows 0, 13, 26 and so on stay without a date: 19 of the 240.
            if (i % 13 != 0)
                text(3, date.constData());
            // Another step than the date's, so that blank amounts mostly fall on other rows; only
            // rows 0 and 221 lack both.
            if (i % 17 != 0)
                sqlite3_bind_double(insert, 4, double(i * 37 % 100));
            text(5, kDepots[i % 3]);
            // Card numbers 1 to 5 in turn, 48 movements each.
            sqlite3_bind_double(insert, 6, double(1 + i % 5));
            sqlite3_step(insert);
            sqlite3_reset(insert);
            // A reset keeps the bound values. Without clearing them, a row whose date or amount is
            // skipped would take over the previous row's instead of NULL.
            sqlite3_clear_bindings(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(handle, "INSERT INTO stok (KODU) VALUES ('A'), ('B'), ('C'), ('D'), ('E')", nullptr, nullptr,
                     nullptr);
        sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    }

    // Maps a field name, in any case, to its quoted column and type; a name the table lacks gives
    // nullopt. The tests hand the same resolver to toSql and toSqlConjuncts, so both forms of a
    // filter name their columns alike.
    static db::FilterColumnResolver resolver()
    {
        return [](const QString& field) -> std::optional<db::FilterColumn> {
            // The loop's range is a member of the returned definition, which keeps that temporary
            // alive until the loop ends.
            for (const db::ColumnDef& c : movements().columns)
                if (c.name.compare(field, Qt::CaseInsensitive) == 0)
                    return db::FilterColumn{QLatin1Char('"') + c.name + QLatin1Char('"'), c.type};
            return std::nullopt;
        };
    }

    // Runs a condition as a plain query and gathers the matching rowids. A set makes two
    // conditions comparable whatever order their plans read the rows in.
    std::set<qint64> rowids(const QString& condition, const QVariantList& binds)
    {
        std::set<qint64> out;
        db::detail::Statement statement =
            temp.database().connection()->prepare(QStringLiteral("SELECT rowid FROM s_hrkt WHERE ") + condition);
        statement.bindAll(binds);
        while (statement.step())
            out.insert(statement.int64(0));
        return out;
    }

    testsupport::TempDatabase temp;
};

struct Case {
    db::Filter filter;
    bool caseInsensitive;
    // Two or more of its terms are each served by an index alone, and no index serves them together.
    bool rowidSets;
};

std::vector<Case> cases()
{
    auto parsed = [](const char* text) { return db::Filter::parse(QString::fromUtf8(text)); };
    // Looks for "IL" in the code and the name together. No index serves such a term alone, so in a
    // conjunction it does not count towards the two terms the sets form needs.
    db::TextSearch search;
    search.fields = {QStringLiteral("KODU"), QStringLiteral("ADI")};
    search.separator = QStringLiteral(" ");
    search.anyOf = {QString::fromUtf8("IL")};
    // The cases that expect the sets form join terms on at least two separately indexed columns
    // with AND. The others fall short of that: an OR or a NOT leaves at most one usable range, <>
    // is no range, DEPONO has no index, two bounds on one date column are a single range, and
    // STOKNO with ISL_TRH has its shared index.
    return {
        {parsed("KODU='İ*' AND ISL_TRH>='01.03.2024' AND ISL_TRH<='30.06.2024'"), true, true},
        {parsed("KODU='İ*' AND ISL_TRH>='01.03.2024' AND ISL_TRH<='30.06.2024'"), false, true},
        {parsed("KODU='ı*' AND MIKTAR>10"), true, true},
        {parsed("KODU='ı*' AND MIKTAR>10"), false, true},
        {parsed("KODU='ipek' AND ADI='ILIK'"), true, true},
        {parsed("ADI='ılık*' AND KODU='I*' AND MIKTAR<=50"), true, true},
        {parsed("MIKTAR>=5 AND KODU='STK*' AND MIKTAR<=60 AND ISL_TRH<'01.07.2024'"), false, true},
        {parsed("KODU='STK*' AND ISL_TRH>='01.02.2024' AND DEPONO='Merkez'"), false, true},
        {db::Filter::conjunction(
             {db::Filter::textSearch(search), parsed("KODU='i*' AND MIKTAR<70"), parsed("ISL_TRH>'01.01.2024'")}),
         true, true},
        {parsed("(KODU='İ*' OR MIKTAR>10) AND ISL_TRH>='01.03.2024'"), true, false},
        {parsed("KODU='İ*' OR ISL_TRH>='01.03.2024'"), true, false},
        {parsed("NOT KODU='i*' AND ISL_TRH>='01.03.2024'"), true, false},
        {parsed("KODU<>'ipek' AND MIKTAR>=5"), true, false},
        {parsed("DEPONO='Merkez' AND ISL_TRH>='01.03.2024'"), false, false},
        {parsed("ISL_TRH>='01.03.2024' AND ISL_TRH<='30.06.2024'"), false, false},
        {parsed("KODU='İ*'"), true, false},
        // Each term has an index of its own, and one index serves both: the planner reads that one.
        {parsed("STOKNO=2 AND ISL_TRH>='01.03.2024'"), false, false},
        {parsed("STOKNO=3 AND ISL_TRH>='01.03.2024' AND ISL_TRH<='30.06.2024'"), true, false},
        {db::Filter::conjunction({db::Filter::textSearch(search), parsed("KODU='i*'")}), true, false},
    };
}

TEST_F(RowidSets, GiveTheRowsOfTheFilterTestedOnEachRow)
{
    db::detail::Connection& connection = *temp.database().connection();
    // Stands for a further condition of a view that must hold beside the filter's terms. It drops
    // a third of the rows, so a form that lost it would return too many.
    const db::detail::SqlPart rest{QStringLiteral("\"DEPONO\" IS NOT 'F-Fire'"), {}};
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.filter.text().toStdString() + (c.caseInsensitive ? " (case-insensitive)" : ""));
        const db::SqlCondition plain = c.filter.toSql(resolver(), c.caseInsensitive);
        // The parentheses keep an OR in the filter from binding more loosely than the AND. The
        // binds follow the order of the two texts. Both texts go into one arg call, so a %2 inside
        // the filter's SQL would not be taken for a placeholder.
        const std::set<qint64> expected =
            rowids(QStringLiteral("(%1) AND %2").arg(plain.sql, rest.sql), plain.binds + rest.binds);
        // Two empty sets would compare equal and prove nothing.
        if (c.rowidSets) {
            EXPECT_FALSE(expected.empty()) << "the fixture must hold rows of the case";
        }
        // The filter split into its AND-joined terms, each with its own SQL, which
        // rowidSetCondition can then move one by one.
        const std::vector<db::SqlConjunct> conjuncts = c.filter.toSqlConjuncts(resolver(), c.caseInsensitive);
        // A probe limit of 1: every range is large, the sets form; of kRows: the smallest range drives.
        for (const int probeLimit : {1, kRows}) {
            SCOPED_TRACE(probeLimit);
            const std::optional<db::detail::SqlPart> condition =
                db::detail::rowidSetCondition(connection, QStringLiteral("s_hrkt"), conjuncts, rest, probeLimit);
            // Empty means the caller has to keep the plain condition; the result must be the same
            // for both probe limits.
            ASSERT_EQ(condition.has_value(), c.rowidSets);
            if (condition) {
                EXPECT_TRUE(condition->sql.contains(QLatin1String("rowid IN (SELECT rowid FROM s_hrkt WHERE")));
                EXPECT_EQ(rowids(condition->sql, condition->binds), expected);
            }
        }
    }
}

TEST_F(RowidSets, SmallestTermDrivesAloneElseLargestDrivesOverTheOthersSets)
{
    // About 22 rows of the code, about 220 of the dates.
    const db::Filter filter = db::Filter::parse("KODU='STK001' AND ISL_TRH>='01.01.2024'");
    const std::vector<db::SqlConjunct> conjuncts = filter.toSqlConjuncts(resolver(), true);
    // A condition that holds for each row, so only the two terms shape the SQL.
    const db::detail::SqlPart none{QStringLiteral("1"), {}};
    db::detail::Connection& connection = *temp.database().connection();

    // With a limit of 240 neither range counts as large, so the 22 rows of the code drive.
    const auto small = db::detail::rowidSetCondition(connection, QStringLiteral("s_hrkt"), conjuncts, none, kRows);
    ASSERT_TRUE(small);
    EXPECT_TRUE(small->sql.startsWith(QLatin1String("rowid IN (SELECT rowid FROM s_hrkt WHERE ((\"KODU\"")))
        << small->sql.toStdString();
    // The unary plus keeps SQLite from looking rows up by that rowid term, which marks a set that
    // is only tested. Here there must be none.
    EXPECT_FALSE(small->sql.contains(QLatin1String("+rowid"))) << "the dates are tested on the code's rows";

    // With a limit of 1 both ranges count as large: the 221 dated rows drive and the code's rowids
    // become the set tested on them.
    const auto large = db::detail::rowidSetCondition(connection, QStringLiteral("s_hrkt"), conjuncts, none, 1);
    ASSERT_TRUE(large);
    EXPECT_TRUE(large->sql.contains(QLatin1String("+rowid IN (SELECT rowid FROM s_hrkt WHERE ((\"KODU\"")))
        << "the dates' index drives, the code is the set: " << large->sql.toStdString();
}

// Whether a statement of the log holds the text.
bool anyHolds(const kvtest::StatementLog& log, const char* part)
{
    // A plain substring search that heeds case, so the part must match the generated SQL to the
    // letter, spaces and quotes included.
    return std::any_of(log.statements.begin(), log.statements.end(),
                       [&](const QString& s) { return s.contains(QLatin1String(part)); });
}

// A card's movements from a date, in date order: the index of both columns counts them alone,
// without the rowids of either term gathered first.
TEST_F(RowidSets, TermsThatOneIndexServesTogetherAreCountedOverIt)
{
    db::Table view(temp.database(), "s_hrkt.DB", "s_hrkt");
    view.setIndexName("i_isl_trh");
    view.setFilter(db::Filter::parse("STOKNO=2 AND ISL_TRH>='01.03.2024'"));
    view.setFiltered(true);
    view.open();
    // Started after open, and the two checks come before the walk, so they see the statements of
    // the count alone.
    kvtest::StatementLog statements(temp.database().handle());
    const int count = view.recordCount();
    EXPECT_FALSE(anyHolds(statements, "rowid IN (SELECT rowid FROM"));
    EXPECT_FALSE(anyHolds(statements, "SELECT rowid FROM")) << "no term's rowids stepped to compare sizes";
    EXPECT_EQ(count, walk(view, "AUTO_HRKNO").size());
    // The same filter written by hand, with the date as the ISO text the rows store; rows without
    // a date fail the comparison.
    EXPECT_EQ(count, int(rowids(QStringLiteral("STOKNO = 2 AND ISL_TRH >= '2024-03-01'"), {}).size()));
    // Keeps the equalities above from holding merely because nothing matched.
    EXPECT_GT(count, 0);
}

// Runs each filter case in each kind of view and compares the count with the rows a walk really
// visits. This covers what a view adds to the filter: an order, a check in code on each record, or
// a link to a master row.
TEST_F(RowidSets, ViewCountsAndFirstRowsMatchTheirRows)
{
    db::Table cardView(temp.database(), "stok.DB", "stok");
    cardView.setIndexName("i_kodu");
    cardView.open();
    // Card C is the third card, so the linked view shows the movements with STOKNO 3. Together
    // with the filter on STOKNO 2 it is empty, which covers the empty view as well.
    cardView.locate("KODU", {"C"});
    // The view set-ups keep a pointer to this source, so it and the card table are declared before
    // them and outlive the views.
    db::DataSource cardSource(&cardView);

    struct View {
        const char* what;
        std::function<void(db::Table&)> setUp;
    };
    const std::vector<View> views = {
        {"rowid order", [](db::Table&) {}},
        {"code order", [](db::Table& t) { t.setIndexName("i_kodu"); }},
        {"a record check",
         [](db::Table& t) {
             // Keeps the even keys only. SQL cannot evaluate this function, so the count has to
             // agree with it by other means. The list names the field it reads.
             t.setOnFilterRecord([](db::Table& row) { return row.fieldByName("AUTO_HRKNO").asInteger() % 2 == 0; },
                                 {QStringLiteral("AUTO_HRKNO")});
         }},
        {"a master-detail link",
         [&](db::Table& t) {
             t.setIndexName("i_stokno");
             t.setMasterSource(&cardSource);
             t.setMasterFields("AUTO_STOKNO");
         }},
    };
    for (const View& v : views) {
        for (const Case& c : cases()) {
            SCOPED_TRACE(std::string(v.what) + ": " + c.filter.text().toStdString());
            // A new table per case, so no order, link or record check carries over to the next.
            db::Table view(temp.database(), "s_hrkt.DB", "s_hrkt");
            v.setUp(view);
            view.setFilterCaseInsensitive(c.caseInsensitive);
            view.setFilter(c.filter);
            view.setFiltered(true);
            // Started before open, so a count already made while opening is seen too.
            kvtest::StatementLog statements(temp.database().handle());
            view.open();
            const int count = view.recordCount();
            const QStringList rows = walk(view, "AUTO_HRKNO");
            EXPECT_EQ(count, rows.size());
            // Expected in each kind of view, the record check and the link included. For the other
            // cases only the numbers are compared, not the form of the SQL.
            if (c.rowidSets) {
                EXPECT_TRUE(anyHolds(statements, "rowid IN (SELECT rowid FROM"))
                    << "the count reads its terms' indexes";
            }
            view.first();
            // For an empty view both sides are an empty string, since value(0) of an empty list
            // gives a default QString.
            EXPECT_EQ(view.eof() ? QString() : view.fieldByName("AUTO_HRKNO").asString(), rows.value(0));
        }
    }
}

} // namespace
