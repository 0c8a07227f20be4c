// Filters through a view: the filter text, Filtered, the case-insensitive option and the record
// filter callback together. The expression language itself is tested with the filter engine.
#include <gtest/gtest.h>

#include "db/errors.h"
#include "db/query.h"
#include "db/table.h"
#include "db_test_tables.h"

namespace {

using namespace dbtest;

class ViewFilters : public ::testing::Test {
protected:
    ViewFilters() : temp({cardTable()}), stok(temp.database(), "stok.DB", "stok")
    {
        stok.setIndexName("i_kodu");
        stok.open();
        addRow(stok, {{"KODU", "1"}, {"ADI", "Armut"}, {"AKTIF", true}, {"KAYIT_TRH", QDate(2024, 1, 10)}});
        addRow(stok, {{"KODU", "2"}, {"ADI", "ARMUT DALI"}, {"AKTIF", false}, {"KAYIT_TRH", QDate(2024, 2, 1)}});
        addRow(stok, {{"KODU", "3"}, {"ADI", "O'Neil"}, {"KAYIT_TRH", QDate(2024, 2, 15)}});
        addRow(stok, {{"KODU", "4"}, {"AKTIF", true}});
        addRow(stok, {{"KODU", "5"}, {"ADI", QString::fromUtf8("ışık")}, {"AKTIF", false}});
    }
    QString codes() { return walk(stok, "KODU").join(QString()); }
    testsupport::TempDatabase temp;
    db::Table stok;
};

TEST_F(ViewFilters, FilterTextSelectsTheVisibleRows)
{
    struct Case {
        const char* filter;
        bool caseInsensitive;
        const char* codes;
    };
    const std::vector<Case> cases = {
        {"ADI='Arm*'", false, "1"},
        {"ADI='arm*'", true, "12"},
        {"ADI<>'arm*'", true, "345"},
        {"AKTIF<>True", false, "235"},
        {"AKTIF=False", false, "235"},
        {"AKTIF='TRUE'", false, "14"},
        {"ADI=''", false, "4"},
        {"ADI<>null", false, "1235"},
        {"KAYIT_TRH>='01.02.2024' AND KAYIT_TRH<='15.02.2024'", false, "23"},
        {"KAYIT_TRH=null OR KODU='1'", false, "145"},
        {"ADI='O''Neil'", false, "3"},
        {"adi='IŞIK'", true, "5"},
        {"ADI='ISIK'", true, ""},
        {"", false, "12345"},
    };
    stok.setFiltered(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        stok.setFilterCaseInsensitive(c.caseInsensitive);
        stok.setFilter(QString::fromUtf8(c.filter));
        EXPECT_EQ(codes(), QString::fromLatin1(c.codes));
        EXPECT_EQ(stok.recordCount(), int(qstrlen(c.codes)));
    }
}

TEST_F(ViewFilters, FilteredSwitchesTextAndCallbackTogether)
{
    stok.setFilter("AKTIF=True");
    EXPECT_EQ(codes(), "12345") << "a filter applies only while Filtered";
    stok.setOnFilterRecord([](db::Table& t) { return t.fieldByName("KODU").asString() != "4"; });
    stok.setFiltered(true);
    EXPECT_EQ(codes(), "1") << "both the text and the callback must accept";
    stok.setFilter("");
    EXPECT_EQ(codes(), "1235");
    stok.setFiltered(false);
    EXPECT_EQ(codes(), "12345");
}

TEST_F(ViewFilters, FilterChangeGoesToTheFirstRecord)
{
    stok.last();
    int scrolls = 0;
    stok.afterScroll = [&](db::Table&) { ++scrolls; };
    stok.setFilter("KODU>='2'");
    EXPECT_EQ(scrolls, 0) << "not filtered yet";
    stok.setFiltered(true);
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(stok.fieldByName("KODU").asString(), "2");
    EXPECT_EQ(stok.recNo(), 1);
}

TEST_F(ViewFilters, TextThatDoesNotParseKeepsThePreviousFilter)
{
    stok.setFilter("AKTIF=True");
    stok.setFiltered(true);
    EXPECT_THROW(stok.setFilter("AKTIF=True AND (ADI='x'"), db::FilterError);
    EXPECT_THROW(stok.setFilter("YOK='x'"), db::FilterError);
    EXPECT_EQ(stok.filter(), "AKTIF=True");
    EXPECT_EQ(stok.recordCount(), 2);
    try {
        stok.setFilter("ADI=");
        FAIL() << "accepted";
    } catch (const db::FilterError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("stok: ")) << e.what();
    }
}

TEST_F(ViewFilters, PostedRowOutsideTheFilterLeavesTheCursorOnTheNextRow)
{
    stok.setFilter("AKTIF=True");
    stok.setFiltered(true);
    ASSERT_TRUE(stok.locate("KODU", {"1"}));
    stok.edit();
    stok.fieldByName("AKTIF").setAsBoolean(false);
    stok.post();
    EXPECT_EQ(stok.fieldByName("KODU").asString(), "4");
    EXPECT_EQ(stok.recordCount(), 1);
    // A new row outside the filter: stored, and the cursor on a visible row.
    stok.insert();
    stok.fieldByName("KODU").setAsString("6");
    stok.fieldByName("AKTIF").setAsBoolean(false);
    stok.post();
    EXPECT_EQ(stok.state(), db::DataSetState::Browse);
    EXPECT_EQ(stok.fieldByName("KODU").asString(), "4");
    stok.setFiltered(false);
    EXPECT_EQ(stok.recordCount(), 6);
}

} // namespace

namespace {

TEST_F(ViewFilters, JoinedFiltersKeepTheirTermsAndTheirOr)
{
    using Op = db::FilterTerm::Op;
    // (KAYIT_TRH > 01.02.2024) OR (KAYIT_TRH = 01.02.2024 AND AKTIF = False), then AND KODU <> '3'.
    const db::Filter moment = db::Filter::disjunction(
        {db::Filter::allOf({{"KAYIT_TRH", Op::Greater, QStringLiteral("01.02.2024")}}),
         db::Filter::allOf({{"KAYIT_TRH", Op::Equal, QStringLiteral("01.02.2024")}, {"AKTIF", Op::Equal, false}})});
    stok.setFilter(moment);
    stok.setFiltered(true);
    EXPECT_EQ(codes(), QStringLiteral("23"));
    stok.setFilter(db::Filter::conjunction(
        {db::Filter(), moment, db::Filter::allOf({{"KODU", Op::NotEqual, QStringLiteral("3")}})}));
    EXPECT_EQ(codes(), QStringLiteral("2"));
    EXPECT_TRUE(stok.filter().contains(QStringLiteral(" OR ")));
    EXPECT_TRUE(db::Filter::conjunction({}).isEmpty());
}

// A record check stated as SQL with a function for the rest: SQLite tests the condition, the
// function is called only on the rows it lets through.
TEST(RecordCheckCondition, TheFunctionSeesOnlyTheRowsTheConditionPasses)
{
    testsupport::TempDatabase temp({movementTable()});
    db::Table moves(temp.database(), "s_hrkt.DB", "s_hrkt");
    moves.open();
    struct Row {
        QVariant card, quantity;
        const char* depot;
    };
    const QVariant blank;
    const Row rows[] = {{1, 5.0, "A"},   {2, 1.0, "A"},     {3, 7.0, "F-1"}, {4, 9.0, "B"},
                        {5, blank, "B"}, {blank, 2.0, "C"}, {1, 1.0, "B"}};
    for (const Row& r : rows)
        addRow(moves, {{"STOKNO", r.card}, {"MIKTAR", r.quantity}, {"DEPONO", QString::fromLatin1(r.depot)}});

    int calls = 0;
    const db::Filter aboveCard =
        db::Filter::compareFields(QStringLiteral("MIKTAR"), db::FilterTerm::Op::Greater, QStringLiteral("STOKNO"));
    moves.setRecordCheck(aboveCard,
                         [&](db::Table& t) {
                             ++calls;
                             return !t.fieldByName("DEPONO").asString().startsWith(QLatin1String("F-"));
                         },
                         {QStringLiteral("DEPONO")});
    EXPECT_TRUE(moves.hasOnFilterRecord());
    EXPECT_EQ(walk(moves, "AUTO_HRKNO").join(' '), "1 2 3 4 5 6 7") << "a check applies only while filtered";
    moves.setFiltered(true);
    calls = 0;
    EXPECT_EQ(moves.recordCount(), 2);
    EXPECT_EQ(calls, 3) << "rows 1, 3 and 4 pass the condition; the function decides only on them";
    EXPECT_EQ(walk(moves, "AUTO_HRKNO").join(' '), "1 4");
    EXPECT_EQ(walkBack(moves, "AUTO_HRKNO").join(' '), "4 1");

    // Set-based work meets the same rows.
    const db::SqlCondition listed = moves.listedCondition();
    db::Query sum(temp.database(), QStringLiteral("SELECT SUM(MIKTAR) FROM s_hrkt WHERE ") + listed.sql);
    for (const QVariant& value : listed.binds)
        sum.addBindValue(value);
    sum.open();
    EXPECT_EQ(sum.field(0).asFloat(), 14.0);

    // A row edited out of the condition leaves the view.
    moves.first();
    moves.edit();
    moves.fieldByName("MIKTAR").setValue(0.5);
    moves.post();
    EXPECT_EQ(walk(moves, "AUTO_HRKNO").join(' '), "4");

    // A condition without a function; an unknown field keeps the old check.
    moves.setRecordCheck(
        db::Filter::compareFields(QStringLiteral("MIKTAR"), db::FilterTerm::Op::LessOrEqual, QStringLiteral("STOKNO")));
    EXPECT_EQ(walk(moves, "AUTO_HRKNO").join(' '), "1 2 7");
    EXPECT_THROW(moves.setRecordCheck(db::Filter::compareFields(QStringLiteral("MIKTAR"), db::FilterTerm::Op::Less,
                                                                QStringLiteral("NOSUCH"))),
                 db::FilterError);
    EXPECT_EQ(walk(moves, "AUTO_HRKNO").join(' '), "1 2 7");

    // Set before opening, the condition is stated when the view opens.
    moves.close();
    moves.open();
    EXPECT_EQ(moves.recordCount(), 3);

    // setOnFilterRecord replaces the whole check, its condition too.
    moves.setOnFilterRecord({});
    EXPECT_FALSE(moves.hasOnFilterRecord());
    EXPECT_EQ(moves.recordCount(), 7);
}

// A view in rowid order whose condition an index serves: SQLite reads every row it lets through
// to find the first, and the count comes from that same pass. Right whatever the condition and
// the check (a condition no index serves is walked in rowid order and counted only when asked).
TEST(FirstRowAndCount, AFilterServedByAnIndexCountsInThePassThatFindsTheFirstRow)
{
    testsupport::TempDatabase temp({movementTable()});
    db::Table moves(temp.database(), "s_hrkt.DB", "s_hrkt");
    moves.open();
    for (int i = 0; i < 40; ++i)
        addRow(moves,
               {{"STOKNO", i % 4},
                {"ISL_TRH", QDate(2024, 1, 1).addDays((i * 7) % 40)},
                {"DEPONO", i % 3 == 0 ? QStringLiteral("F-1") : QStringLiteral("A")}});
    struct Case {
        const char* filter;
        bool check; // the scrap depots left out by a record check
        const char* first;
        int count;
    };
    // On or after 2024-02-01: rows 6 12 17 18 23 29 34 35 40 (34 and 40 in a scrap depot).
    const Case cases[] = {
        {"ISL_TRH>='01.02.2024'", false, "6", 9},
        {"ISL_TRH>='01.02.2024'", true, "6", 7},
        {"ISL_TRH>='01.02.2024' AND STOKNO=0", false, "17", 2},
        {"ISL_TRH>='01.03.2024'", false, "", 0},
        {"STOKNO=3", true, "8", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + (c.check ? " + check" : ""));
        moves.setFiltered(false);
        moves.setFilter(QString::fromLatin1(c.filter));
        if (c.check)
            moves.setOnFilterRecord(
                [](db::Table& t) { return !t.fieldByName("DEPONO").asString().startsWith(QLatin1String("F-")); },
                {QStringLiteral("DEPONO")});
        else
            moves.setOnFilterRecord({});
        moves.setFiltered(true);
        EXPECT_EQ(moves.fieldByName("AUTO_HRKNO").asString(), QString::fromLatin1(c.first));
        EXPECT_EQ(moves.recordCount(), c.count);
        EXPECT_EQ(walk(moves, "AUTO_HRKNO").size(), c.count);
    }
    // A range of card numbers is served by their index, so its first row came with the count.
    moves.setFiltered(false);
    moves.setOnFilterRecord({});
    moves.setFilter(QStringLiteral("STOKNO>=1 AND STOKNO<=2"));
    moves.setFiltered(true);
    EXPECT_TRUE(moves.isCountKnown());
    EXPECT_EQ(moves.fieldByName("AUTO_HRKNO").asString(), "2");
    EXPECT_EQ(moves.recordCount(), 20);
    // Written since, the count is taken again.
    addRow(moves, {{"STOKNO", 2}, {"ISL_TRH", QDate(2024, 2, 20)}});
    EXPECT_EQ(moves.recordCount(), 21);
}

} // namespace
