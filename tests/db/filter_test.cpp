// Filter expressions run against a real SQLite table: every case parses a text, turns it into SQL
// with binds and checks which rows come back.

#include "db/filter.h"
#include "db/filter_tree.h"
#include "db/turkish.h"

#include <QHash>
#include <gtest/gtest.h>

#include "turkish_test_db.h"

namespace db {
namespace {

using testing::MemoryDb;

// The field catalogue of the test table, as a resolver that ignores letter case.
FilterColumnResolver testResolver()
{
    // The keys are upper case because the lookup upper-cases the asked name first. PICTURE is
    // there as a type that filters refuse, and NOT as a field whose name is also an operator of
    // the filter language and a keyword of SQL.
    static const QHash<QString, FieldType> fields = {
        {QStringLiteral("ID"), FieldType::AutoInc},      {QStringLiteral("NAME"), FieldType::Alpha},
        {QStringLiteral("CITY"), FieldType::Alpha},      {QStringLiteral("NOTE"), FieldType::Memo},
        {QStringLiteral("AMOUNT"), FieldType::Number},   {QStringLiteral("QTY"), FieldType::Long},
        {QStringLiteral("FLAG"), FieldType::Logical},    {QStringLiteral("DAY"), FieldType::Date},
        {QStringLiteral("CLOCK"), FieldType::Time},      {QStringLiteral("STAMP"), FieldType::Timestamp},
        {QStringLiteral("PICTURE"), FieldType::Graphic}, {QStringLiteral("NOT"), FieldType::Alpha},
    };
    // Nothing is captured: the map has static storage, so the returned resolver stays usable after
    // this function has returned.
    return [](const QString& name) -> std::optional<FilterColumn> {
        // QString::toUpper does not depend on the system locale, so "id" becomes "ID" even on a
        // Turkish system, where a locale-aware conversion would give "İD" and miss the key.
        const QString key = name.toUpper();
        const auto it = fields.constFind(key);
        if (it == fields.constEnd())
            return std::nullopt;
        // The double quotes make the name an SQL identifier. Without them the column NOT would be
        // read as the operator and the statement would not compile.
        return FilterColumn{QLatin1Char('"') + key + QLatin1Char('"'), it.value()};
    };
}

// GoogleTest builds a new fixture object for each test, so rows and indexes made by one test never
// reach another. The members are public because the free function runCases calls ids() from
// outside the class.
class FilterTable : public ::testing::Test {
public:
    void SetUp() override
    {
        // NOTE, PICTURE and "NOT" are never filled by the insert below, so they are NULL in every
        // row; the expected rows for NOTE='' and for the field named NOT rely on that.
        db.exec(QStringLiteral(
            "CREATE TABLE t (ID INTEGER PRIMARY KEY, NAME TEXT, CITY TEXT, NOTE TEXT, AMOUNT REAL, QTY INTEGER, "
            "FLAG INTEGER, DAY TEXT, CLOCK TEXT, STAMP TEXT, PICTURE BLOB, \"NOT\" TEXT)"));
        // The cells are QVariants so that any of them can be left without a value, which a plain
        // int or double could not express.
        struct Row {
            int id;
            QVariant name, city, amount, qty, flag, day, clock, stamp;
        };
        // An invalid QVariant stands for NULL. It is kept apart from the empty text of row 4, so
        // that the tests can show both counting as blank in a text column.
        const QVariant blank;
        // The rows are built as near misses: 1 and 2 differ in NAME only by case, 10 continues the
        // name of 1, 3 has nothing but its ID, 4 has an empty name and negative numbers, and 6
        // holds the LIKE characters % and _ where 7 has other text after the 50. The cities mix
        // dotted and dotless i in both cases. Changing a cell or adding a row shifts the expected
        // ids of many tests.
        const Row rows[] = {
            {1, "Ahmet", "İSTANBUL", 10.0, 3, 1, "2024-01-15", "08:30:00", "2024-01-15T08:30:00"},
            {2, "ahmet", "istanbul", 0.0, 0, 0, "2024-02-01", "12:00:00", "2024-02-01T00:00:00"},
            {3, blank, blank, blank, blank, blank, blank, blank, blank},
            {4, "", "ISPARTA", -5.5, -1, 0, "2023-12-31", "23:59:59", "2023-12-31T23:59:59"},
            {5, "O'Neil", "ısparta", 1234.5, 7, 1, "2024-01-01", "00:00:00", blank},
            {6, "50%_off", "Çorum", 100.0, 100, blank, blank, blank, blank},
            {7, "50 percent", "çanakkale", blank, blank, 1, blank, blank, blank},
            {8, "F-DEPO", "Iğdır", 2.0, 2, 0, blank, blank, blank},
            {9, "Şule", "şırnak", 1.0, 1, blank, blank, blank, blank},
            {10, "Ahmet Can", "Izmir", 10.0, 10, 1, "2024-01-16", "08:30:01", blank},
        };
        // Binding the cells stores apostrophes, % and _ exactly as written above, with no escaping
        // to get right.
        for (const Row& r : rows)
            db.exec(QStringLiteral("INSERT INTO t (ID, NAME, CITY, AMOUNT, QTY, FLAG, DAY, CLOCK, STAMP) "
                                   "VALUES (?,?,?,?,?,?,?,?,?)"),
                    {r.id, r.name, r.city, r.amount, r.qty, r.flag, r.day, r.clock, r.stamp});
    }

    // Takes a filter the whole way: parse, SQL with binds, query, ids joined by blanks. No
    // matching row gives an empty string. A FilterError from either parsing or SQL generation
    // passes through to the caller.
    QString ids(const QString& filterText, bool caseInsensitive)
    {
        // The condition is used directly as the WHERE clause, so an empty filter must still yield
        // valid SQL; its binds have to be passed along in the order toSql returned them.
        const SqlCondition condition = Filter::parse(filterText).toSql(testResolver(), caseInsensitive);
        return db
            .column(QStringLiteral("SELECT ID FROM t WHERE ") + condition.sql + QStringLiteral(" ORDER BY ID"),
                    condition.binds)
            .join(QLatin1Char(' '));
    }

    MemoryDb db;
};

// One row of a test table. The filter is UTF-8 and is decoded as such before parsing; an empty
// expected string means that no row may match.
struct Case {
    const char* filter;
    bool caseInsensitive;
    const char* expected; // row ids in order, blank separated
};

// Runs each case even after a failure: EXPECT_EQ does not leave the loop, and a FilterError is
// caught per case and recorded, where an escaping exception would end the test at the first bad
// text.
void runCases(FilterTable& table, std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        // All cases fail at the same source line, so the trace is what tells which filter text and
        // which case mode went wrong.
        SCOPED_TRACE(std::string(c.filter) + (c.caseInsensitive ? "  [case-insensitive]" : "  [case-sensitive]"));
        try {
            EXPECT_EQ(table.ids(QString::fromUtf8(c.filter), c.caseInsensitive).toStdString(), c.expected);
        } catch (const FilterError& e) {
            ADD_FAILURE() << "FilterError: " << e.what();
        }
    }
}

// The query plan of a condition, one line per step (the plan does not depend on the bound values).
QString queryPlan(const MemoryDb& db, const SqlCondition& condition)
{
    // The step texts are copied into QStrings as they are read, because SQLite's own buffer is
    // only valid until the next step or the finalize.
    QStringList steps;
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql = (QStringLiteral("EXPLAIN QUERY PLAN SELECT ID FROM t WHERE ") + condition.sql).toUtf8();
    // The length -1 makes SQLite read up to the terminating zero, which QByteArray provides. No
    // values are bound; SQLite treats open parameters as NULL.
    if (sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        // After a failed prepare the statement pointer is null, so returning here without a
        // finalize leaks nothing. The empty plan then also fails the caller's check for a search
        // step.
        ADD_FAILURE() << sqlite3_errmsg(db.handle());
        return {};
    }
    // Column 3 of EXPLAIN QUERY PLAN is the readable detail, such as "SCAN t"; the columns before
    // it are numeric.
    while (sqlite3_step(stmt) == SQLITE_ROW)
        steps << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
    sqlite3_finalize(stmt);
    return steps.join(QLatin1Char('\n'));
}

TEST_F(FilterTable, EmptyFilterListsEveryRow)
{
    // An empty text and one of blanks only both mean no restriction, including for row 3, where
    // everything but the ID is blank.
    runCases(*this,
             {
                 {"", false, "1 2 3 4 5 6 7 8 9 10"},
                 {"   ", true, "1 2 3 4 5 6 7 8 9 10"},
             });
    EXPECT_TRUE(Filter::parse(QStringLiteral("  ")).isEmpty());
    // The constant 1 is true for every row, so callers can place the condition after WHERE without
    // a special case for an empty filter.
    EXPECT_EQ(Filter::parse(QString()).toSql(testResolver(), false).sql.toStdString(), "1");
}

TEST_F(FilterTable, TextEqualityAndBlankText)
{
    // Plain SQL would drop row 3 from NAME<>'Ahmet', since comparing NULL gives NULL; here the row
    // has to be kept. Equality takes the whole text, so 'Ahmet' does not find "Ahmet Can" in row
    // 10.
    runCases(*this,
             {
                 {"NAME='Ahmet'", false, "1"},
                 {"NAME='Ahmet'", true, "1 2"},
                 {"NAME<>'Ahmet'", false, "2 3 4 5 6 7 8 9 10"}, // blank differs from a value
                 {"NAME<>'Ahmet'", true, "3 4 5 6 7 8 9 10"},
                 {"NAME=''", false, "3 4"}, // NULL and '' are both blank
                 {"NAME<>''", false, "1 2 5 6 7 8 9 10"},
                 {"NAME=null", false, "3 4"},
                 {"NAME<>null", false, "1 2 5 6 7 8 9 10"},
                 {"NAME = NULL", false, "3 4"},
                 {"NAME='Ahmet '", false, ""}, // blanks are data
                 {"NOTE=''", false, "1 2 3 4 5 6 7 8 9 10"},
             });
}

TEST_F(FilterTable, BeginsWithAndNotBeginsWith)
{
    // A star at the end of the value turns = into begins-with and <> into its complement: 'Ahm*'
    // finds 1 and 10, and <> finds the other eight rows, blank ones included. A lone star leaves
    // an empty prefix, which even the NULL name of row 3 begins with, so its <> finds nothing.
    runCases(*this,
             {
                 {"NAME='Ahm*'", false, "1 10"},
                 {"NAME='ahm*'", true, "1 2 10"},
                 {"NAME<>'Ahm*'", false, "2 3 4 5 6 7 8 9"},
                 {"NAME<>'ahm*'", true, "3 4 5 6 7 8 9"},
                 {"NAME='F-*'", false, "8"},
                 {"NAME<>'F-*'", false, "1 2 3 4 5 6 7 9 10"}, // blank rows do not begin with it
                 {"NAME='*'", false, "1 2 3 4 5 6 7 8 9 10"},
                 {"NAME<>'*'", false, ""},
                 {"NAME='Ahmet Can*'", false, "10"},
                 {"NAME='Ahmet Can and more*'", false, ""}, // longer than the value
                 {"NAME='Şu*'", false, "9"},
                 {"NAME='şU*'", true, "9"},
                 {"NAME='A*t'", false, ""}, // a star inside is data
             });
}

TEST_F(FilterTable, LikeSpecialsAreData)
{
    // If % were a wildcard, '50%*' would also find "50 percent" in row 7. If _ were one, '50_*'
    // would find rows 6 and 7; taken as data it finds neither, because no name starts with "50_".
    runCases(*this,
             {
                 {"NAME='50%*'", false, "6"},
                 {"NAME='50_*'", false, ""},
                 {"NAME='50%_*'", true, "6"},
                 {"NAME='%*'", false, ""},
                 {"NAME='_*'", false, ""},
                 {"NAME='50%_off'", false, "6"},
                 {"NAME<>'50%*'", false, "1 2 3 4 5 7 8 9 10"},
             });
}

TEST_F(FilterTable, QuotesInsideValues)
{
    // Two apostrophes stand for one inside a value. In 'x'' OR NAME<>''' the doubled ones keep
    // everything together as the single value x' OR NAME<>', which no row holds; if the text were
    // split at them, the second half would match the rows with a name.
    runCases(*this,
             {
                 {"NAME='O''Neil'", false, "5"},
                 {"NAME='O''N*'", false, "5"},
                 {"NAME='o''neil'", true, "5"},
                 // An apostrophe that cannot end the text is part of it.
                 {"NAME='O'Neil'", false, "5"},
                 {"NAME='O'Neil' AND CITY='ısparta'", false, "5"},
                 {"(NAME='O'Neil')", false, "5"},
                 // A quoted value that looks like syntax stays one value.
                 {"NAME='x'' OR NAME<>''' ", false, ""},
                 {"NAME='Ahmet'' OR ''1''=''1'", false, ""},
             });
}

TEST_F(FilterTable, TurkishCaseInsensitive)
{
    runCases(*this,
             {
                 {"CITY='istanbul'", true, "1 2"},
                 {"CITY='İSTANBUL'", true, "1 2"},
                 {"CITY='ISTANBUL'", true, ""}, // I is the capital of ı, not of i
                 {"CITY='istanbul'", false, "2"},
                 {"CITY='ISPARTA'", true, "4 5"},
                 {"CITY='ısparta'", true, "4 5"},
                 {"CITY='isparta'", true, ""},
                 {"CITY='ISPARTA'", false, "4"},
                 {"CITY='ÇORUM'", true, "6"},
                 {"CITY='Ç*'", true, "6 7"},
                 {"CITY='Ç*'", false, "6"},
                 {"CITY='ığ*'", true, "8"},
                 {"CITY='İğ*'", true, ""},
                 {"CITY='İ*'", true, "1 2"},
                 {"CITY='I*'", true, "4 5 8 10"},
                 {"CITY='Ş*'", true, "9"},
             });
}

TEST_F(FilterTable, TextOrderingFollowsTurkishAlphabet)
{
    // Unlike numbers and dates, a blank text takes part in ordering, as the empty text. In the
    // exact mode case only decides between texts that are otherwise equal: "ahmet" is after
    // 'Ahmet', so row 2 is missing from NAME<='Ahmet', yet it is still before the longer 'Ahmet*',
    // so it is missing from NAME>='Ahmet*' too.
    runCases(*this,
             {
                 // C < Ç < D: Çorum and çanakkale sort after C and before D.
                 {"CITY>='Ç' AND CITY<'D'", true, "6 7"},
                 // I < İ: Iğdır, Izmir, ISPARTA, ısparta before İSTANBUL.
                 {"CITY<'İ' AND CITY>='I'", true, "4 5 8 10"},
                 {"CITY>'S'", true, "9"},
                 // A blank text is the empty text, before every other.
                 {"CITY<'B'", true, "3"},
                 {"NAME<='Ahmet'", false, "1 3 4 6 7"}, // digits before letters
                 {"NAME<='Ahmet'", true, "1 2 3 4 6 7"},
                 {"NAME>=''", false, "1 2 3 4 5 6 7 8 9 10"},
                 {"NAME>''", false, "1 2 5 6 7 8 9 10"},
                 {"NAME<''", false, ""},
                 {"NAME<=''", false, "3 4"},
                 {"NOT NAME<'Ahmet'", false, "1 2 5 8 9 10"},
                 // A trailing star of an ordering comparison is data.
                 {"NAME>='Ahmet*'", false, "5 8 9"},
             });
}

TEST_F(FilterTable, NumbersAndBlankNumbers)
{
    // Quoted numbers accept the Turkish form: in '1.234,5' the comma is the decimal mark and the
    // point groups thousands, giving 1234.5. QTY>=.5 shows that a fraction is kept against an
    // integer column; cut down to 0 it would also return row 2, whose QTY is 0.
    runCases(*this,
             {
                 {"AMOUNT=10", false, "1 10"},
                 {"AMOUNT='10'", false, "1 10"},
                 {"AMOUNT = 10.0", false, "1 10"},
                 {"AMOUNT='1234,5'", false, "5"},
                 {"AMOUNT=1234.5", false, "5"},
                 {"AMOUNT='1.234,5'", false, "5"}, // Turkish grouping
                 {"AMOUNT='1.234'", false, ""},    // a point alone is the decimal mark
                 {"AMOUNT=-5.5", false, "4"},
                 {"AMOUNT='-5,5'", false, "4"},
                 {"AMOUNT < 0", false, "4"},
                 {"AMOUNT <= 0", false, "2 4"}, // a blank amount is no value: not <= 0
                 {"AMOUNT > 0", false, "1 5 6 8 9 10"},
                 {"AMOUNT<>0", false, "1 3 4 5 6 7 8 9 10"}, // ... and it differs from 0
                 {"AMOUNT<>'0'", false, "1 3 4 5 6 7 8 9 10"},
                 {"AMOUNT=0", false, "2"},
                 {"AMOUNT=null", false, "3 7"},
                 {"AMOUNT<>null", false, "1 2 4 5 6 8 9 10"},
                 {"AMOUNT=''", false, "3 7"},
                 {"AMOUNT>='2' AND AMOUNT<='100'", false, "1 6 8 10"},
                 {"QTY='7'", false, "5"},
                 {"QTY>=.5", false, "1 5 6 8 9 10"},
                 {"ID='5'", false, "5"},
                 {"id<=2", false, "1 2"},
             });
}

TEST_F(FilterTable, BooleansQuotedAndUnquoted)
{
    // A missing flag counts as False for = and <>, but the test against null still tells them
    // apart: FLAG=False gives the zeros 2 4 8 together with the NULLs 3 6 9, and FLAG=null gives 3
    // 6 9 alone.
    runCases(*this,
             {
                 {"FLAG=True", false, "1 5 7 10"},
                 {"FLAG=TRUE", false, "1 5 7 10"},
                 {"FLAG='TRUE'", false, "1 5 7 10"},
                 {"FLAG='true'", false, "1 5 7 10"},
                 // A blank Boolean reads False.
                 {"FLAG=False", false, "2 3 4 6 8 9"},
                 {"FLAG='FALSE'", false, "2 3 4 6 8 9"},
                 {"FLAG<>TRUE", false, "2 3 4 6 8 9"},
                 {"FLAG<>'True'", false, "2 3 4 6 8 9"},
                 {"FLAG<>False", false, "1 5 7 10"},
                 {"FLAG=null", false, "3 6 9"},
                 {"FLAG <> null", false, "1 2 4 5 7 8 10"},
                 {"NOT FLAG=True", false, "2 3 4 6 8 9"},
             });
}

TEST_F(FilterTable, DatesTimesAndTimestamps)
{
    // The columns hold ISO texts, which sort in time order, so the value has to be rewritten to
    // that form first. Left as typed, '8:30' would sort after "23:59:59"; as 08:30:00 it finds
    // rows 1 2 4 10. A timestamp given as a date alone means midnight, which is why '01.02.2024'
    // finds row 2.
    runCases(*this,
             {
                 {"DAY='15.01.2024'", false, "1"},
                 {"DAY='1.1.2024'", false, "5"},
                 {"DAY>='01.01.2024'", false, "1 2 5 10"},
                 {"DAY<='31.12.2023'", false, "4"}, // blank dates are not before any date
                 {"DAY<'01.01.2025'", false, "1 2 4 5 10"},
                 {"DAY>='01.01.2024' AND DAY<='15.01.2024'", false, "1 5"},
                 {"DAY<>'15.01.2024'", false, "2 3 4 5 6 7 8 9 10"},
                 {"DAY=null", false, "3 6 7 8 9"},
                 {"DAY=''", false, "3 6 7 8 9"},
                 {"CLOCK>='08:30:00' AND CLOCK<='12:00:00'", false, "1 2 10"},
                 {"CLOCK>='8:30'", false, "1 2 4 10"},
                 {"CLOCK<'08:30:01'", false, "1 5"},
                 {"CLOCK<=' 8:30:00'", false, "1 5"}, // as a masked time edit shows it
                 // Rows before a moment given as date and time.
                 {"((DAY<'15.01.2024') OR ((DAY='15.01.2024') AND (CLOCK<'09:00:00')))", false, "1 4 5"},
                 {"STAMP='15.01.2024 08:30:00'", false, "1"},
                 {"STAMP='01.02.2024'", false, "2"},
                 {"STAMP>='01.01.2024'", false, "1 2"},
             });
}

TEST_F(FilterTable, ConnectivesAndParentheses)
{
    // NOT gives the exact complement, so it cannot be done by merely turning the operator round:
    // NOT AMOUNT>0 is 2 3 4 7, while AMOUNT<=0 is only 2 4, without the blank amounts of rows 3
    // and 7.
    runCases(*this,
             {
                 {"NAME='Ahmet' OR NAME='Şule'", false, "1 9"},
                 {"NAME='Ahmet' or NAME='Şule' and FLAG=True", false, "1"}, // AND binds tighter
                 {"(NAME='Ahmet' OR NAME='Şule') AND FLAG=False", false, "9"},
                 {"(NAME='Ahmet' OR NAME='Şule') AND FLAG=null", false, "9"},
                 {"(NAME='Ahmet' OR NAME='Şule') AND FLAG<>True", false, "9"},
                 {"NOT (NAME='Ahmet' OR NAME='Şule')", false, "2 3 4 5 6 7 8 10"},
                 {"NOT NOT NAME='Ahmet'", false, "1"},
                 {"NOT NAME='Ahm*'", false, "2 3 4 5 6 7 8 9"},
                 // Two-valued NOT: the complement includes the blank rows.
                 {"NOT AMOUNT=10", false, "2 3 4 5 6 7 8 9"},
                 {"NOT AMOUNT>0", false, "2 3 4 7"},
                 {"NOT DAY>='01.01.2024'", false, "3 4 6 7 8 9"},
                 {"NOT CITY='istanbul'", true, "3 4 5 6 7 8 9 10"},
                 {"((AMOUNT>0)) AND (FLAG=True OR (QTY=2))", false, "1 5 8 10"},
             });
}

TEST_F(FilterTable, FieldNamesIgnoreCaseAndBlanksVary)
{
    // Blanks are optional wherever a parenthesis or quote already ends the word, as in AND( and
    // 'Şule'OR. In the last case NOT directly before = is the field; in NOT NOT='' the first is
    // the operator and the second the field. That column is NULL throughout, so both halves are
    // false for every row.
    runCases(*this,
             {
                 {"name='Ahmet'", false, "1"},
                 {"nAmE = 'Ahmet'", false, "1"},
                 {"  NAME   <>   'Ahm*'   AND   FLAG=TRUE  ", false, "5 7"},
                 {"FLAG=True AND(NAME='Şule'OR CITY='Izmir')", false, "10"},
                 {"NOT='x' OR NOT NOT=''", false, ""}, // a field named NOT
             });
}

TEST(FilterSql, BindsAreTypedForTheColumn)
{
    // Stops at the generated SQL and binds without running them, so these checks need no table.
    const auto sql = [](const char* text) {
        return Filter::parse(QString::fromUtf8(text)).toSql(testResolver(), false);
    };
    // A padded ISO form is expected in the bind, since the column is compared as text: one-digit
    // hours gain a zero and missing seconds become 00.
    EXPECT_EQ(sql("DAY>='05.03.2024'").binds, QVariantList{QStringLiteral("2024-03-05")});
    EXPECT_EQ(sql("CLOCK='7:05'").binds, QVariantList{QStringLiteral("07:05:00")});
    EXPECT_EQ(sql("STAMP='05.03.2024 7:05:09'").binds, QVariantList{QStringLiteral("2024-03-05T07:05:09")});
    // Checks the type of the bind: the value must arrive as a number and not as the text 12,5,
    // which SQLite could not read as one.
    EXPECT_EQ(sql("AMOUNT='12,5'").binds.front().typeId(), QMetaType::Double);
    EXPECT_EQ(sql("FLAG='True'").binds, QVariantList{1});
    EXPECT_EQ(sql("FLAG=False").binds, QVariantList{0});
    // A text criterion binds the bounds of its index range (the fold and the fold followed by the
    // last character, for each collation), then the value itself.
    const QString fold = turkish::fold(QStringLiteral("a'b"));
    // U+10FFFF is the highest code point, so the bound lies above any ordinary continuation of the
    // prefix. It lies beyond 16 bits and takes a surrogate pair in a QString, hence fromUcs4 and
    // not a single QChar.
    const QString high = fold + QString::fromUcs4(U"\U0010FFFF", 1);
    // The 3 is the length of a'b, counted after the doubled apostrophe has become one and the star
    // is gone. The extra parentheses are needed because the preprocessor would otherwise split the
    // macro argument at the commas inside the braces.
    EXPECT_EQ(sql("NAME='a''b*'").binds, (QVariantList{fold, high, fold, high, 3, QStringLiteral("a'b")}));
    // User text never reaches the SQL text.
    const SqlCondition c = sql("NAME='x'') OR 1=1 --'");
    // The SQL text may carry placeholders only; the same characters must turn up in the last bind,
    // with '' already reduced to one apostrophe.
    EXPECT_FALSE(c.sql.contains(QLatin1String("1=1")));
    EXPECT_EQ(c.binds.last(), QStringLiteral("x') OR 1=1 --"));
}

TEST(FilterQuote, QuotedTextParsesBackToTheSameValue)
{
    // Each value contains something that could end the text early or read as syntax: lone and
    // doubled apostrophes, a connective, parentheses. The null QString covers the blank value.
    for (const QString& value : {QStringLiteral("O'Neil"), QStringLiteral("'"), QStringLiteral("a'' AND b"),
                                 QStringLiteral("x' OR NAME<>'"), QStringLiteral(" ) ( "), QString()}) {
        SCOPED_TRACE(value.toStdString());
        // The second comparison shows where the quoted text ended: had the value swallowed the AND
        // or stopped too soon, the last bind would not be the "a" of CITY.
        const SqlCondition c =
            Filter::parse(QStringLiteral("NAME=") + quoteFilterText(value) + QStringLiteral(" AND CITY='a'"))
                .toSql(testResolver(), false);
        EXPECT_EQ(c.binds.last(), QStringLiteral("a"));
        // For a blank NAME, the five binds are those of CITY='a' alone: four range bounds and the
        // value. Otherwise NAME's own binds come first, with its value at index 4.
        if (value.isEmpty())
            EXPECT_EQ(c.binds.size(), 5) << "a blank test binds nothing";
        else
            EXPECT_EQ(c.binds.at(4), value) << "the value after the four bounds of its range";
    }
}

TEST(FilterErrors, TextsThatDoNotParse)
{
    // Holds a text that must already fail in Filter::parse, before any resolver is involved, and a
    // part of the message. Matching a part leaves the rest of the wording free to change.
    struct ErrorCase {
        const char* filter;
        const char* messagePart;
    };
    // Positions count from 1, and the end of the text counts as the place after the last
    // character: "NAME=" has five characters, so the missing value is reported at 6. In "NAME='a'
    // NAME='b" the unterminated text must be reported although the missing connective comes
    // earlier. The last case uses Arabic-Indic digits, which QChar::isDigit would accept.
    const ErrorCase cases[] = {
        {"NAME='Ahmet", "Unterminated string constant"},
        {"NAME='O'Neil", "Unterminated string constant"},
        {"NAME=", "expected a value after '=', found end of text at position 6"},
        {"NAME", "expected a comparison operator after 'NAME'"},
        {"='x'", "expected a field name, found '=' at position 1"},
        {"'x'=NAME", "expected a field name"},
        {"NAME=Ahmet", "texts go in single quotes"},
        {"NAME='a' AND", "expected a field name, found end of text"},
        {"AMOUNT=1 NAME='b'", "expected AND, OR or the end, found 'NAME'"},
        {"NAME='a' NAME='b", "Unterminated string constant"},
        {"(NAME='a'", "expected ')'"},
        {"NAME='a')", "')' without '('"},
        {"()", "expected a field name, found ')'"},
        {"AMOUNT=1+2", "Arithmetic in filter expressions not supported"},
        {"AMOUNT*2=4", "Arithmetic in filter expressions not supported"},
        {"NAME=='a'", "expected a value after '=', found '='"},
        {"NAME!='a'", "unexpected character '!'"},
        {"NAME LIKE 'a%'", "expected a comparison operator after 'NAME', found 'LIKE'"},
        {"AMOUNT=12abc", "not a number"},
        {"AMOUNT=1.2.3", "not a number"},
        {"NAME=\"a\"", "unexpected character '\"'"},
        {"NAME=%1", "unexpected character '%' at position 6"},
        {"AMOUNT=١٢", "unexpected character"}, // digits are ASCII digits
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.filter);
        try {
            Filter::parse(QString::fromUtf8(c.filter));
            // Reached only if parse did not throw. ADD_FAILURE records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "parsed";
        } catch (const FilterError& e) {
            // The search gives npos when the part is absent; the full message is streamed so that
            // a failure shows what was reported.
            EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
        }
    }
}

TEST_F(FilterTable, DeepNestingIsBounded)
{
    // The innermost comparison matches row 9 alone, so any layer that changed the meaning would
    // show up in the result.
    const QString inner = QStringLiteral("NAME='Şule'");
    // 150 levels stay under the limit of 200 named in the message and must still run. The 150 NOTs
    // of the next check are an even number and cancel out, so the result is again row 9.
    const QString deep = QString(150, QLatin1Char('(')) + inner + QString(150, QLatin1Char(')'));
    EXPECT_EQ(ids(deep, false).toStdString(), "9");
    EXPECT_EQ(ids(QStringLiteral("NOT ").repeated(150) + inner, false).toStdString(), "9");
    // 5000 levels have to end in a FilterError from parse itself, for parentheses and for NOT
    // chains alike, instead of nesting without bound.
    for (const QString& text : {QString(5000, QLatin1Char('(')) + inner + QString(5000, QLatin1Char(')')),
                                QStringLiteral("NOT ").repeated(5000) + inner}) {
        try {
            Filter::parse(text);
            ADD_FAILURE() << "parsed";
        } catch (const FilterError& e) {
            EXPECT_NE(std::string(e.what()).find("nested more than 200 levels"), std::string::npos) << e.what();
        }
    }
}

// NOTs are pushed down to the comparisons and same-kind connectives merged, so only the
// alternation of AND and OR nests in SQL; SQLite's parser must accept the deepest allowed form.
TEST_F(FilterTable, AlternatingConnectivesUpToTheLimitRunInSqlite)
{
    // Wraps the text once per level, starting with AND: one level gives F AND (F), two give F OR
    // (F AND (F)), where F is NOT FLAG=True. Using the same comparison everywhere keeps the result
    // independent of the depth, and alternating the connectives keeps the levels from being
    // merged.
    const auto alternating = [](int levels) {
        QString text = QStringLiteral("NOT FLAG=True");
        // Passing both strings to a single arg() call replaces the two markers in one pass, so the
        // inserted text is never searched for markers itself.
        for (int i = 0; i < levels; ++i)
            text =
                QStringLiteral("NOT FLAG=True %1 (%2)").arg(i % 2 ? QStringLiteral("OR") : QStringLiteral("AND"), text);
        return text;
    };
    // Rows whose flag is not true pass every level; the others fail every level.
    EXPECT_EQ(ids(alternating(filtersyntax::kMaxLevels), false).toStdString(), "2 3 4 6 8 9");
    // The outer NOT has to swap AND and OR on every level and undo the NOT of each comparison.
    // What remains is FLAG=True throughout, which gives the complement of the rows above.
    EXPECT_EQ(
        ids(QStringLiteral("NOT (") + alternating(filtersyntax::kMaxLevels) + QLatin1Char(')'), false).toStdString(),
        "1 5 7 10");
    // One level past the limit must already be refused by parse, so such a text never gets as far
    // as SQLite.
    try {
        Filter::parse(alternating(filtersyntax::kMaxLevels + 1));
        ADD_FAILURE() << "parsed";
    } catch (const FilterError& e) {
        EXPECT_NE(std::string(e.what()).find("nested more than"), std::string::npos) << e.what();
    }
    // Same-kind nesting and NOT chains do not count as levels.
    EXPECT_EQ(ids(QStringLiteral("NOT ").repeated(41) + QStringLiteral("(NAME='Şule')"), false).toStdString(),
              "1 2 3 4 5 6 7 8 10");
}

TEST(FilterErrors, ValuesThatDoNotFitTheField)
{
    // Texts that are well formed but do not suit the field. They can only fail in toSql, where the
    // resolver supplies the column and its type.
    struct ErrorCase {
        const char* filter;
        const char* messagePart;
    };
    // Several cases have the right characters in the wrong arrangement: '1,234.5' puts the marks
    // the other way round, '1.23,5' has a group of two digits, and '31.02.2024' is shaped like a
    // date that does not exist. FLAG=1 is refused although the column stores 1, because a filter
    // writes flags as True or False.
    const ErrorCase cases[] = {
        {"NOSUCH='a'", "unknown field 'NOSUCH' at position 1"},
        {"AMOUNT='abc'", "expected a number"},
        {"AMOUNT='1,234.5'", "expected a number"},
        {"AMOUNT='1.23,5'", "expected a number"},
        {"AMOUNT=True", "expected a number"},
        {"AMOUNT='1*'", "begins-with applies to text fields"},
        {"FLAG='yes'", "expected True or False"},
        {"FLAG=1", "expected True or False"},
        {"DAY='2024-01-15'", "expected a date 'dd.mm.yyyy'"},
        {"DAY='31.02.2024'", "expected a date"},
        {"DAY=15", "expected a date"},
        {"CLOCK='25:00:00'", "expected a time"},
        {"STAMP='01.01.2024 x'", "expected a date and time"},
        {"NAME=True", "expected a text in single quotes"},
        {"NAME<null", "can only be compared with = or <>"},
        {"PICTURE=null", "cannot be used in a filter"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.filter);
        // Parsing stays outside the try block on purpose: an error thrown here would fail the test
        // instead of passing for the expected toSql error.
        const Filter filter = Filter::parse(QString::fromUtf8(c.filter));
        try {
            filter.toSql(testResolver(), false);
            ADD_FAILURE() << "turned into SQL";
        } catch (const FilterError& e) {
            EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
        }
    }
}

// A field against another field of the row (what a record check states as SQL): false when either
// is blank, <> its exact complement; only fields of one kind of value compare.
TEST_F(FilterTable, FieldAgainstFieldIsTwoValuedAndRefusesMixedKinds)
{
    using Op = FilterTerm::Op;
    // The last member has two uses: the ids of the matching rows in the first table, and a part of
    // the error message in the table of refused pairs.
    struct FieldCase {
        const char* left;
        Op op;
        const char* right;
        const char* expected;
    };
    // Row 1 compares 10 with 3 and row 5 compares 1234.5 with 7, so both are Greater; row 4
    // compares -5.5 with -1 and is Less. Rows 3 and 7 are blank on both sides, so they appear
    // under NotEqual but not under LessOrEqual. DAY against itself lists just the rows that have a
    // date.
    const FieldCase cases[] = {
        {"AMOUNT", Op::Greater, "QTY", "1 5"},
        {"AMOUNT", Op::Less, "QTY", "4"},
        {"AMOUNT", Op::Equal, "QTY", "2 6 8 9 10"},
        {"AMOUNT", Op::NotEqual, "QTY", "1 3 4 5 7"}, // blank against blank differs too
        {"amount", Op::LessOrEqual, "qty", "2 4 6 8 9 10"},
        {"DAY", Op::GreaterOrEqual, "DAY", "1 2 4 5 10"}, // a row without a date has no value to compare
        {"CLOCK", Op::Less, "CLOCK", ""},
    };
    for (const FieldCase& c : cases) {
        const Filter filter = Filter::compareFields(QString::fromLatin1(c.left), c.op, QString::fromLatin1(c.right));
        // These filters are built from names and an operator, not from a typed text, so their own
        // text() serves to label the failing case.
        SCOPED_TRACE(filter.text().toStdString());
        const SqlCondition condition = filter.toSql(testResolver(), false);
        // Both sides are columns, so there is no value to bind, and the query below can run
        // without a bind list.
        EXPECT_TRUE(condition.binds.isEmpty());
        EXPECT_EQ(db.column(QStringLiteral("SELECT ID FROM t WHERE ") + condition.sql + QStringLiteral(" ORDER BY ID"))
                      .join(QLatin1Char(' '))
                      .toStdString(),
                  c.expected);
    }
    // A parsed filter and a built one can be joined. AMOUNT>5 alone gives 1 5 6 10, and the field
    // comparison narrows that to 1 5. The binds must be passed again here, since the parsed part
    // brings its value.
    const Filter joined =
        Filter::conjunction({Filter::parse(QStringLiteral("AMOUNT>5")),
                             Filter::compareFields(QStringLiteral("AMOUNT"), Op::Greater, QStringLiteral("QTY"))});
    const SqlCondition both = joined.toSql(testResolver(), false);
    EXPECT_EQ(db.column(QStringLiteral("SELECT ID FROM t WHERE ") + both.sql, both.binds).join(QLatin1Char(' ')),
              QStringLiteral("1 5"));

    // Equal types are not enough: NAME with CITY and FLAG with FLAG are refused too. DAY and STAMP
    // count as different kinds, and begins-with is refused even between two numbers.
    const FieldCase refused[] = {
        {"NAME", Op::Equal, "CITY", "cannot be compared"}, // texts: a filter compares them with a value
        {"AMOUNT", Op::Less, "DAY", "cannot be compared"},        {"DAY", Op::Less, "STAMP", "cannot be compared"},
        {"AMOUNT", Op::BeginsWith, "QTY", "cannot be compared"},  {"FLAG", Op::Equal, "FLAG", "cannot be compared"},
        {"AMOUNT", Op::Less, "NOSUCH", "unknown field 'NOSUCH'"},
    };
    for (const FieldCase& c : refused) {
        // The label is put together from the names because the filter itself is only made inside
        // the try block.
        SCOPED_TRACE(std::string(c.left) + " / " + c.right);
        try {
            // The names are checked against the resolver, which is handed in with toSql, so the
            // chain has to run up to that call for the error to appear.
            Filter::compareFields(QString::fromLatin1(c.left), c.op, QString::fromLatin1(c.right))
                .toSql(testResolver(), false);
            ADD_FAILURE() << "turned into SQL";
        } catch (const FilterError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(FilterValue, CopiesShareTheParsedText)
{
    Filter a = Filter::parse(QStringLiteral("NAME='x'"));
    const Filter b = a;
    // Giving a new filter to the original must leave the copy alone: b keeps its text and its bind
    // "x", while a now yields "y".
    a = Filter::parse(QStringLiteral("CITY='y'"));
    EXPECT_EQ(b.text().toStdString(), "NAME='x'");
    EXPECT_EQ(b.toSql(testResolver(), false).binds.last(), QStringLiteral("x"));
    EXPECT_EQ(a.toSql(testResolver(), false).binds.last(), QStringLiteral("y"));
    // Only the target of the move is looked at afterwards; a must not be relied on from here.
    Filter moved = std::move(a);
    EXPECT_FALSE(moved.isEmpty());
}

} // namespace
} // namespace db

namespace db {
namespace {

// Begins-with and equality on a text column are ranges on the collated key: an index of the column
// serves them whether it is exact (TR) or case-insensitive (TR_NOCASE), and the rows stay the same.
TEST_F(FilterTable, TextCriteriaAreServedByTheColumnsIndex)
{
    // The indexes are made in this test alone, so the other tests run the same kinds of filter
    // without them. SQLite refuses both statements unless the collations are registered on this
    // connection.
    db.exec(QStringLiteral("CREATE INDEX t_name ON t (NAME COLLATE TR)"));
    db.exec(QStringLiteral("CREATE INDEX t_city ON t (CITY COLLATE TR_NOCASE)"));
    // Each text is planned in both case modes, so a column with only one of the two indexes also
    // meets the mode that its index was not made for. The range bounds bound for each collation
    // are what make that possible.
    for (const char* text : {"NAME='Ahm*'", "NAME='Ahmet'", "CITY='is*'", "CITY='İSTANBUL'"}) {
        for (const bool caseInsensitive : {false, true}) {
            const SqlCondition condition =
                Filter::parse(QString::fromUtf8(text)).toSql(testResolver(), caseInsensitive);
            const QString plan = queryPlan(db, condition);
            // SQLite writes SEARCH when it goes through an index by key and SCAN when it reads
            // everything. The text is cut off after USING so that a covering index is accepted as
            // well.
            EXPECT_TRUE(plan.contains(QLatin1String("SEARCH t USING"))) << text << " " << caseInsensitive << "\n"
                                                                        << plan.toStdString();
        }
    }
    // Runs with the indexes in place, so a range that is too narrow would lose rows here. The NAME
    // cases repeat results expected earlier without an index, and 'İs*' finds nothing in exact
    // mode because row 1 has a capital S.
    runCases(*this,
             {
                 {"NAME='Ahm*'", false, "1 10"},
                 {"NAME='ahm*'", true, "1 2 10"},
                 {"NAME<>'Ahm*'", false, "2 3 4 5 6 7 8 9"},
                 {"NAME='Ahmet'", false, "1"},
                 {"NAME='ahmet'", true, "1 2"},
                 {"CITY='is*'", true, "1 2"}, // İSTANBUL, istanbul: i is the small İ
                 {"CITY='IS*'", true, "4 5"}, // ISPARTA, ısparta: ı is the small I
                 {"CITY='İS*'", false, "1"},
                 {"CITY='İs*'", false, ""},
                 {"CITY='istanbul'", true, "1 2"},
                 {"CITY<>'istanbul'", true, "3 4 5 6 7 8 9 10"},
                 {"NAME='Şu*'", false, "9"},
             });
}

} // namespace
} // namespace db
