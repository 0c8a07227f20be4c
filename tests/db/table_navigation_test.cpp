// Navigation over keyset blocks: order by index with NULLs and duplicates in both directions,
// record numbers, random access, Turkish order, key searches, ranges, bookmarks.
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "db/data_source.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "db_test_tables.h"
#include "../support/statement_log.h"

namespace {

using namespace dbtest;

// A table whose index keys repeat and are often blank, so that every block boundary falls
// inside runs of equal keys and across NULLs.
db::TableDef keyTable()
{
    // Here i_grup_adi compares ADI without regard to case and i_grup_desc runs both keys downward,
    // as the ORDER BY texts in the tests spell out. AUTO_NO breaks ties in ascending order under
    // either index, even the descending one.
    db::TableDef def;
    def.fileName = QStringLiteral("keys.db");
    def.columns = {column("AUTO_NO", db::FieldType::AutoInc), column("GRUP", db::FieldType::Number), alpha("ADI", 10),
                   column("TRH", db::FieldType::Date)};
    def.primaryKey = {QStringLiteral("AUTO_NO")};
    def.indexes = {index("i_grup_adi", {"GRUP", "ADI"}, true), index("i_grup_desc", {"GRUP", "ADI"}, false, true),
                   index("i_trh", {"TRH"})};
    return def;
}

// The fixture fills a temporary database with 700 rows, and expected() asks the same database for
// the order in plain SQL. The tests compare what a view gives with that list, so the data itself
// is never written out by hand.
class KeysetNavigation : public ::testing::Test {
protected:
    KeysetNavigation() : temp({keyTable()})
    {
        db::Table table(temp.database(), "keys", "keys");
        table.open();
        db::Transaction transaction(temp.database());
        // The fixed seed gives the same rows on each run, so a failure at some record number can
        // be repeated. Changing the seed, or the order of the random calls below, changes all the
        // data.
        QRandomGenerator random(7);
        const QStringList names = {"", "a", "A", "b", "ç", "Ç", "ı", "I", "i", "İ", "z"};
        for (int i = 0; i < 700; ++i) {
            table.append();
            // bounded(6) gives 0 to 5, and 0 leaves GRUP unset. About one row in six therefore has
            // a NULL group and the rest fall into groups 1 to 5, with long runs of equal keys.
            const int group = int(random.bounded(6));
            if (group > 0)
                table.fieldByName("GRUP").setAsInteger(group);
            table.fieldByName("ADI").setAsString(names.at(int(random.bounded(names.size()))));
            // About a quarter of the rows get no date, and the others share 20 days from 1 January
            // 2024. The i_trh order thus has a long run of NULLs and many repeated dates.
            if (random.bounded(4) > 0)
                table.fieldByName("TRH").setAsDate(QDate(2024, 1, 1).addDays(int(random.bounded(20))));
            table.post();
        }
        transaction.commit();
    }

    // The rowids of the view in order, as plain SQL gives them.
    QList<qint64> expected(const QString& orderBy, const QString& where = QStringLiteral("1"))
    {
        // The condition and the order are pasted in as SQL text. The order has to end in AUTO_NO,
        // or be AUTO_NO alone, because rows with equal keys would otherwise have no defined order
        // to compare with.
        db::Query query(temp.database(),
                        QStringLiteral("SELECT AUTO_NO FROM keys WHERE %1 ORDER BY %2").arg(where, orderBy));
        query.open();
        QList<qint64> ids;
        for (; !query.eof(); query.next())
            ids << query.field(0).asInteger();
        return ids;
    }

    testsupport::TempDatabase temp;
};

// Pairs the settings of a view (index, filter) with the SQL (orderBy, where) that must yield the
// same rows in the same order. An empty index stands for the order by AUTO_NO.
struct OrderCase {
    const char* index;
    const char* orderBy;
    const char* filter;
    const char* where;
};

// Each case is read in four ways, by walking forward, walking back, reading by record number and
// jumping, and each way must agree with the one SQL list.
TEST_F(KeysetNavigation, WalksRecordNumbersAndGridReadsAgreeWithPlainSql)
{
    // A view filter GRUP<>2 keeps rows whose GRUP is blank, whereas SQL's GRUP<>2 gives NULL for
    // them and drops them. The SQL side therefore says NOT (GRUP IS 2), which is true for NULL.
    const std::vector<OrderCase> cases = {
        {"", "AUTO_NO", "", "1"},
        {"i_grup_adi", "GRUP, ADI COLLATE TR_NOCASE, AUTO_NO", "", "1"},
        {"i_grup_desc", "GRUP DESC, ADI COLLATE TR DESC, AUTO_NO", "", "1"},
        {"i_trh", "TRH, AUTO_NO", "", "1"},
        {"i_grup_adi", "GRUP, ADI COLLATE TR_NOCASE, AUTO_NO", "GRUP<>2", "NOT (GRUP IS 2)"},
        {"i_grup_desc", "GRUP DESC, ADI COLLATE TR DESC, AUTO_NO", "ADI<>null", "ADI IS NOT NULL"},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.index);
        SCOPED_TRACE(c.filter);
        db::Table view(temp.database(), "keys.db", "view");
        view.setIndexName(QString::fromLatin1(c.index));
        view.setFilter(QString::fromLatin1(c.filter));
        view.setFiltered(true);
        view.open();
        const QList<qint64> ids = expected(QString::fromLatin1(c.orderBy), QString::fromLatin1(c.where));
        ASSERT_GT(ids.size(), 100);
        EXPECT_EQ(view.recordCount(), ids.size());

        QList<qint64> forward;
        int position = 0;
        for (view.first(); !view.eof(); view.next()) {
            forward << view.fieldByName("AUTO_NO").asInteger();
            ++position;
            // The record number is sampled at positions 1, 98, 195 and so on. As 97 is not a
            // multiple of the block size, the samples fall at different places within the blocks.
            if (position % 97 == 1) {
                EXPECT_EQ(view.recNo(), position);
            }
        }
        EXPECT_EQ(forward, ids);

        QList<qint64> backward;
        // Rows come last to first and each one is put in front, so the list ends up in forward
        // order and can be compared with ids directly.
        for (view.last(); !view.bof(); view.prior())
            backward.prepend(view.fieldByName("AUTO_NO").asInteger());
        EXPECT_EQ(backward, ids);

        // Random access without moving, then jumps of the cursor.
        view.first();
        // Record numbers start at 1 and list positions at 0, hence n - 1. Records 64 and 65 lie on
        // the two sides of a block boundary; column 0 is AUTO_NO.
        for (int n : {1, 2, 64, 65, 130, int(ids.size()) / 2, int(ids.size()) - 1, int(ids.size())})
            EXPECT_EQ(view.valueAt(n, 0).toLongLong(), ids.at(n - 1)) << "record " << n;
        // The reads by number above must leave the cursor alone, so the view still stands on the
        // first row.
        EXPECT_EQ(view.fieldByName("AUTO_NO").asInteger(), ids.first());
        // The targets swing between the end, the start and the middle, so a jump cannot rely on
        // the rows around the previous position.
        for (int n : {int(ids.size()) - 3, 5, 400, 3, int(ids.size())}) {
            view.moveTo(n);
            EXPECT_EQ(view.fieldByName("AUTO_NO").asInteger(), ids.at(n - 1)) << "moveTo " << n;
            EXPECT_EQ(view.recNo(), n);
        }
        view.moveTo(10);
        // From record 10 there are only 9 rows to go back. The move stops on record 1, returns the
        // -9 steps really made and sets bof.
        EXPECT_EQ(view.moveBy(-20), -9);
        EXPECT_TRUE(view.bof());
        EXPECT_EQ(view.fieldByName("AUTO_NO").asInteger(), ids.first());
    }
}

// A long walk told which fields it reads: the rows it brings carry those columns only; any other
// field read on such a row (a hook, a detail link) and an edit of it see the whole stored row.
TEST_F(KeysetNavigation, AWalkReadingChosenFieldsStillReadsEveryFieldRight)
{
    db::Query plain(temp.database(),
                    QStringLiteral("SELECT AUTO_NO, ADI, TRH FROM keys ORDER BY GRUP, ADI COLLATE TR_NOCASE, AUTO_NO"));
    plain.open();
    QStringList names;
    QStringList dates;
    for (; !plain.eof(); plain.next()) {
        names << plain.field(1).asString();
        dates << plain.field(2).asString();
    }

    db::Table view(temp.database(), "keys.db", "view");
    view.setIndexName("i_grup_adi");
    // The name is given in lower case although the column is ADI, so the chosen fields have to be
    // matched without regard to case.
    view.setReadFields({QStringLiteral("adi")});
    view.open();
    int row = 0;
    for (view.first(); !view.eof(); view.next(), ++row) {
        ASSERT_LT(row, names.size());
        EXPECT_EQ(view.fieldByName("ADI").asString(), names[row]) << row;
        // Reading TRH only on rows 3, 10, 17 and so on leaves the other rows as the walk brought
        // them, so both kinds of row occur side by side.
        if (row % 7 == 3) { // a field not chosen
            EXPECT_EQ(view.fieldByName("TRH").asString(), dates[row]) << row;
        }
    }
    EXPECT_EQ(row, names.size());
    // At eof the cursor still stands on the last row, index row - 1. Two steps back reach index
    // row - 3, which is 697 of 0 to 699.
    view.prior();
    view.prior();
    EXPECT_EQ(view.fieldByName("TRH").asString(), dates[row - 3]) << "moving back from the last row";

    // Editing a row the walk brought, inside a transaction (where rows are not read again).
    view.first();
    // Forty steps from the first row reach index 40 of the lists, which is record number 41.
    for (int i = 0; i < 40; ++i)
        view.next();
    // The key is taken before the edit: the new ADI is part of the i_grup_adi key, so posting it
    // can move the row to another record number.
    const qint64 key = view.valueAt(41, 0).toLongLong();
    {
        db::Transaction transaction(temp.database());
        view.edit();
        EXPECT_EQ(view.fieldByName("TRH").asString(), dates[40]) << "the edit starts from the whole row";
        view.fieldByName("ADI").setAsString(QStringLiteral("yeni"));
        view.post();
        transaction.commit();
    }
    // The row is read back through plain SQL by its key, so the check does not depend on what the
    // view holds in memory.
    db::Query stored(temp.database(), QStringLiteral("SELECT ADI, TRH FROM keys WHERE AUTO_NO = ?"));
    stored.addBindValue(key);
    stored.open();
    EXPECT_EQ(stored.field(0).asString(), QStringLiteral("yeni"));
    EXPECT_EQ(stored.field(1).asString(), dates[40]) << "the fields not read are kept";

    // An empty list takes the choice of fields back.
    view.setReadFields({});
    EXPECT_TRUE(view.readFields().isEmpty());
}

// A row must pass both the filter text and the callback. The SQL side states the two conditions
// joined by AND.
TEST_F(KeysetNavigation, RecordFilterCallbackCombinesWithTheFilterText)
{
    db::Table view(temp.database(), "keys.db", "view");
    view.setIndexName("i_grup_adi");
    view.setFilter("GRUP>=2");
    view.setOnFilterRecord([](db::Table& t) { return t.fieldByName("AUTO_NO").asInteger() % 3 == 0; });
    view.setFiltered(true);
    view.open();
    const QList<qint64> ids = expected("GRUP, ADI COLLATE TR_NOCASE, AUTO_NO", "GRUP >= 2 AND AUTO_NO % 3 = 0");
    EXPECT_EQ(view.recordCount(), ids.size());
    QList<qint64> walked;
    for (view.first(); !view.eof(); view.next())
        walked << view.fieldByName("AUTO_NO").asInteger();
    EXPECT_EQ(walked, ids);
    // Record 40 is counted among the accepted rows, so it is index 39 of the filtered list and not
    // the fortieth row of the table.
    view.moveTo(40);
    EXPECT_EQ(view.fieldByName("AUTO_NO").asInteger(), ids.at(39));
    EXPECT_EQ(view.valueAt(77, 0).toLongLong(), ids.at(76));
    // Turning filtering off suspends the text and the callback together, and all 700 rows of the
    // fixture count again.
    view.setFiltered(false);
    EXPECT_EQ(view.recordCount(), 700);
}

// The declared fields are a hint about what the check reads and must not change its result. The
// same check runs with a full, a wrong and an empty list and has to give the same rows each time.
TEST_F(KeysetNavigation, CountsUnderARecordCheckAreRightWhateverFieldsItDeclares)
{
    const QList<qint64> ids = expected("GRUP, ADI COLLATE TR_NOCASE, AUTO_NO", "AUTO_NO % 7 = 0 AND ADI <> ''");
    // The check reads AUTO_NO and ADI: declared, partly declared (the rest read on demand), none.
    for (const QStringList& declared : {QStringList{"AUTO_NO", "ADI"}, QStringList{"GRUP"}, QStringList{}}) {
        SCOPED_TRACE(declared.join(',').toStdString());
        db::Table view(temp.database(), "keys.db", "view");
        view.setIndexName("i_grup_adi");
        view.setOnFilterRecord(
            [](db::Table& t) {
                return t.fieldByName("AUTO_NO").asInteger() % 7 == 0 && !t.fieldByName("ADI").asString().isEmpty();
            },
            declared);
        view.setFiltered(true);
        view.open();
        EXPECT_EQ(view.recordCount(), ids.size());
        view.last();
        EXPECT_EQ(view.recNo(), ids.size());
        EXPECT_EQ(view.fieldByName("AUTO_NO").asInteger(), ids.last());
        // GRUP and TRH are compared with the stored row, because a view that fetches just the
        // declared fields for the check must still show complete rows.
        db::Query stored(temp.database(), QStringLiteral("SELECT GRUP, TRH FROM keys WHERE AUTO_NO = ?"));
        stored.addBindValue(ids.last());
        stored.open();
        EXPECT_EQ(view.fieldByName("GRUP").value(), stored.field(0).value()) << "the rows shown are whole";
        EXPECT_EQ(view.fieldByName("TRH").asString(), stored.field(1).asString());
    }
}

// A grid that reads a record-checked view before it is counted: far blocks are read from the
// nearest row read before (forward or backward), from the start, or from the end once counted;
// counts stop at their limit; a move beyond the last row lands on it. All agree with plain SQL in
// every order, blank and repeated keys included, also after a write.
TEST_F(KeysetNavigation, JumpsAndCountsUpToALimitUnderARecordCheckAgreeWithPlainSql)
{
    const std::vector<OrderCase> cases = {
        {"", "AUTO_NO", "", "1"},
        {"i_grup_adi", "GRUP, ADI COLLATE TR_NOCASE, AUTO_NO", "", "1"},
        {"i_grup_desc", "GRUP DESC, ADI COLLATE TR DESC, AUTO_NO", "", "1"},
        {"i_trh", "TRH, AUTO_NO", "", "1"},
    };
    // This SQL condition and the callback in openView have to state the same rule. For AUTO_NO 1
    // to 700 it refuses the 233 multiples of 3 and leaves 467 rows, enough for the farthest jump,
    // 455.
    const QString where = QStringLiteral("AUTO_NO % 3 <> 0");
    auto openView = [&](db::Table& view, const char* index) {
        view.setIndexName(index);
        view.setOnFilterRecord([](db::Table& t) { return t.fieldByName("AUTO_NO").asInteger() % 3 != 0; }, {"AUTO_NO"});
        view.setFiltered(true);
        view.open();
    };
    // Blocks of 64 rows: each jump lands on a block that is not read yet, some beside a row read
    // before (forward and backward), some far from any.
    const std::vector<int> jumps = {300, 40, 410, 170, 1, 333, 299, 65, 64, 128, 129, 455, 200};
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.index);
        // The list is asked for anew in each case, since the writer further down adds five rows
        // that stay for the following cases.
        QList<qint64> ids = expected(c.orderBy, where);
        const int n = int(ids.size());
        ASSERT_GT(n, 450);

        db::Table lazy(temp.database(), "keys.db", "lazy");
        openView(lazy, c.index);
        // Opening a view under a record check does not count it. The steps that follow depend on
        // this, as they tell apart what makes the count known and what does not.
        EXPECT_FALSE(lazy.isCountKnown());
        EXPECT_EQ(lazy.countUpTo(100), 100);
        EXPECT_FALSE(lazy.isCountKnown()) << "a count that reaches its limit is not kept";
        for (int recNo : jumps)
            EXPECT_EQ(lazy.valueAt(recNo, 0).toLongLong(), ids.at(std::min(recNo, n) - 1)) << recNo;
        EXPECT_FALSE(lazy.isCountKnown()) << "grid reads do not count the view";
        EXPECT_EQ(lazy.countUpTo(350), 350) << "counted on from a row read before";
        // One past the last row gives an invalid value rather than the last row, unlike moveTo
        // below, which stops at the end.
        EXPECT_FALSE(lazy.valueAt(n + 1, 0).isValid());
        // Record n - 100 is index n - 101 of the list, and the view has to find it while its count
        // is still unknown.
        lazy.moveTo(n - 100);
        EXPECT_EQ(lazy.fieldByName("AUTO_NO").asInteger(), ids.at(n - 101));
        lazy.moveTo(n + 50);
        EXPECT_EQ(lazy.fieldByName("AUTO_NO").asInteger(), ids.last()) << "beyond the last row: the last";
        EXPECT_EQ(lazy.recNo(), n);
        // Landing on the last row by a jump is not the same as stepping past it, so eof stays
        // false.
        EXPECT_FALSE(lazy.eof());
        // The limit lies 10 above the real number of rows, so the counting runs out of rows first,
        // and the result can be kept as the count.
        EXPECT_EQ(lazy.countUpTo(n + 10), n);
        EXPECT_TRUE(lazy.isCountKnown()) << "a count below its limit is the view's count";
        EXPECT_EQ(lazy.recordCount(), n);

        db::Table counted(temp.database(), "keys.db", "counted");
        openView(counted, c.index);
        EXPECT_EQ(counted.recordCount(), n);
        // The jumps run in reverse order here, so blocks are approached from other neighbours than
        // in the lazy view, and with the count known the end can serve as a starting point too.
        for (auto it = jumps.rbegin(); it != jumps.rend(); ++it)
            EXPECT_EQ(counted.valueAt(*it, 0).toLongLong(), ids.at(*it - 1)) << *it;
        counted.moveTo(n - 70);
        EXPECT_EQ(counted.fieldByName("AUTO_NO").asInteger(), ids.at(n - 71));

        // A write drops what was read: new rows are met where they belong.
        {
            // The writer is a separate table object on the same database without filter or index.
            // Its posts must reach the counted view, which stays open and is not refreshed by
            // hand.
            db::Table writer(temp.database(), "keys.db", "writer");
            writer.open();
            for (int i = 0; i < 5; ++i) {
                writer.append();
                // GRUP runs from 0 to 4. Group 0 occurs in no fixture row, so it forms a new run
                // of keys, while the others fall among rows already there.
                writer.fieldByName("GRUP").setAsInteger(i);
                writer.fieldByName("ADI").setAsString(QStringLiteral("ç"));
                writer.post();
            }
        }
        ids = expected(c.orderBy, where);
        // The count known before the write is no longer valid, so it has to be forgotten and not
        // corrected by guesswork.
        EXPECT_FALSE(counted.isCountKnown());
        for (int recNo : jumps)
            EXPECT_EQ(counted.valueAt(recNo, 0).toLongLong(), ids.at(recNo - 1)) << recNo;
        EXPECT_EQ(counted.recordCount(), int(ids.size()));

        // Counted on from the cursor once its row is numbered (no grid block read).
        db::Table stepped(temp.database(), "keys.db", "stepped");
        openView(stepped, c.index);
        // The view opens on its first row, so moving by 150 reaches index 150, record 151.
        stepped.moveBy(150);
        EXPECT_EQ(stepped.fieldByName("AUTO_NO").asInteger(), ids.at(150));
        EXPECT_EQ(stepped.countUpTo(200), 200);
        // A limit one above the real size is the smallest that still proves there are no more
        // rows; a limit equal to the size would be reached.
        EXPECT_EQ(stepped.countUpTo(int(ids.size()) + 1), int(ids.size()));
    }
}

// A view with a calculated field counts under a check that names data fields only without
// computing the field for every counted row; a check that reads the calculated field still sees it.
TEST_F(KeysetNavigation, CountingUnderADeclaredCheckLeavesCalculatedFieldsAlone)
{
    const QList<qint64> ids = expected("AUTO_NO", "AUTO_NO % 7 = 0");
    db::FieldDef twice;
    twice.name = QStringLiteral("IKI_KAT");
    twice.kind = db::FieldKind::Calculated;
    twice.type = db::FieldType::Number;
    // readsCalculated chooses which field the check looks at, and calculatesEveryRow says whether
    // counting is expected to run onCalcFields for each stored row.
    struct Case {
        const char* what;
        QStringList declared;
        bool readsCalculated;
        bool calculatesEveryRow;
    };
    for (const Case& c : {Case{"data fields named", {"AUTO_NO"}, false, false},
                          Case{"the calculated field read, not named", {"AUTO_NO"}, true, true},
                          Case{"nothing named", {}, false, true}}) {
        SCOPED_TRACE(c.what);
        db::Table view(temp.database(), "keys.db", "view");
        view.setFieldDefs({db::FieldDef::data("AUTO_NO"), db::FieldDef::data("GRUP"), twice});
        int calculations = 0;
        // The handler counts its own calls, which is how the test sees whether a row was
        // calculated during the count.
        view.onCalcFields = [&](db::Table& t) {
            ++calculations;
            t.fieldByName("IKI_KAT").setAsFloat(t.fieldByName("AUTO_NO").asFloat() * 2);
        };
        const bool readsCalculated = c.readsCalculated;
        view.setOnFilterRecord(
            [readsCalculated](db::Table& t) {
                // IKI_KAT is twice AUTO_NO, so halving it gives the key back: 14 becomes 7 and
                // passes. Both branches thus accept the same rows and share one expected list.
                const qint64 no = readsCalculated ? qint64(t.fieldByName("IKI_KAT").asFloat()) / 2
                                                  : t.fieldByName("AUTO_NO").asInteger();
                return no % 7 == 0;
            },
            c.declared);
        view.setFiltered(true);
        view.open();
        // Opening the view already calculates rows, so the counter starts again here and measures
        // recordCount() alone.
        calculations = 0;
        EXPECT_EQ(view.recordCount(), ids.size());
        // The table has 700 rows, so at least 700 calls mean that none was skipped. With the data
        // field named and read, the number has to stay below that.
        EXPECT_EQ(calculations >= 700, c.calculatesEveryRow) << calculations;
        view.last();
        EXPECT_EQ(view.fieldByName("IKI_KAT").asFloat(), 2.0 * double(ids.last())) << "the rows shown are calculated";
        EXPECT_EQ(view.recNo(), ids.size());
    }
}

// The record check runs inside the view's SQL: counts, first, last, record numbers, jumps and
// grid reads must give what a full walk of the rows with the same check gives, in every order,
// with a filter, a range, and with the fields the check reads declared, partly declared or not.
TEST_F(KeysetNavigation, ARecordCheckedViewAgreesWithAFullWalk)
{
    // Reads three types: a date, a text, a number (blank in some rows).
    auto check = [](db::Table& t) {
        // A date on the 3rd is refused and one on the 4th accepted, unless ADI or GRUP lets the
        // row in. The validity test comes first because a blank TRH has no day to look at.
        const QDate date = t.fieldByName("TRH").asDate();
        return (date.isValid() && date.day() % 3 != 0) || t.fieldByName("ADI").asString() == QString::fromUtf8("ç")
            || t.fieldByName("GRUP").isNull();
    };
    // declared is what the view is told the check reads, in varying order and completeness; range
    // adds a range on GRUP after opening.
    struct Case {
        const char* index;
        const char* filter;
        QStringList declared;
        bool range;
    };
    const std::vector<Case> cases = {
        {"i_grup_adi", "", {"TRH", "ADI", "GRUP"}, false},
        {"i_grup_desc", "GRUP<>3", {"TRH"}, false},
        {"i_trh", "", {}, false},
        {"", "ADI>='b'", {"ADI", "TRH", "GRUP"}, false},
        {"i_grup_adi", "", {"GRUP", "ADI", "TRH"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.index) + " / " + c.filter + " / " + c.declared.join(',').toStdString());
        // The expected rows: every row of the same view without the check, walked and checked here.
        db::Table plain(temp.database(), "keys.db", "plain");
        // This view has the same index, filter and range but no callback, so the check runs here
        // in plain C++ on each row. The result does not depend on how a view applies its callback.
        plain.setIndexName(c.index);
        plain.setFilter(c.filter);
        plain.setFiltered(true);
        plain.open();
        // The range gives the first key field alone, so it takes in whole groups 2 to 4 whatever
        // their ADI.
        if (c.range)
            plain.setRange({2}, {4});
        QList<qint64> ids;
        for (plain.first(); !plain.eof(); plain.next())
            if (check(plain))
                ids << plain.fieldByName("AUTO_NO").asInteger();
        ASSERT_GT(ids.size(), 20);

        db::Table view(temp.database(), "keys.db", "view");
        view.setIndexName(c.index);
        view.setFilter(c.filter);
        view.setOnFilterRecord(check, c.declared);
        view.setFiltered(true);
        view.open();
        if (c.range)
            view.setRange({2}, {4});
        // The lambda reads through the view when called, so it gives the key of whichever row the
        // cursor is on at that moment.
        auto id = [&view] { return view.fieldByName("AUTO_NO").asInteger(); };
        EXPECT_EQ(view.recordCount(), ids.size());
        EXPECT_EQ(id(), ids.first()) << "opens on the first accepted row";
        view.last();
        EXPECT_EQ(id(), ids.last());
        EXPECT_EQ(view.recNo(), ids.size());
        for (const int target : {int(ids.size()) / 2, 3, int(ids.size()) - 2, 1}) {
            view.moveTo(target);
            EXPECT_EQ(id(), ids.at(target - 1)) << "jump to " << target;
            EXPECT_EQ(view.recNo(), target);
        }
        // The grid column is looked up by name instead of being taken as 0.
        const int autoNo = view.fieldByName("AUTO_NO").index();
        for (const int row : {int(ids.size()) - 1, 70, 2})
            EXPECT_EQ(view.valueAt(row, autoNo).toLongLong(), ids.at(row - 1)) << "grid row " << row;
        QList<qint64> backward;
        for (view.last(); !view.bof(); view.prior())
            backward.prepend(id());
        EXPECT_EQ(backward, ids);
        // The row at index 5 is record 6, counted among accepted rows only.
        EXPECT_TRUE(view.locate("AUTO_NO", {ids.at(5)}));
        EXPECT_EQ(view.recNo(), 6);
        // The candidate is the row whose key follows an accepted one. If the filter or range
        // leaves it out, lookup gives an invalid value that turns into 0; if the check accepts it,
        // it is in ids. In both cases there is nothing to test.
        const qint64 hidden = plain.lookup("AUTO_NO", {ids.at(5) + 1}, "AUTO_NO").toLongLong();
        if (hidden != 0 && !ids.contains(hidden)) {
            EXPECT_FALSE(view.locate("AUTO_NO", {hidden})) << "a row the check refuses is not found";
        }
    }
}

// The check names no fields and reads a calculated one, so the view has to run onCalcFields before
// it asks the check. The second half makes the same check throw.
TEST_F(KeysetNavigation, ARecordCheckSeesCalculatedFieldsAndItsFailureReachesTheCaller)
{
    db::Table view(temp.database(), "keys.db", "view");
    db::FieldDef doubled;
    doubled.name = QStringLiteral("IKI_KAT");
    doubled.kind = db::FieldKind::Calculated;
    doubled.type = db::FieldType::Number;
    view.setFieldDefs({db::FieldDef::data("AUTO_NO"), db::FieldDef::data("GRUP"), doubled});
    view.onCalcFields = [](db::Table& t) { t.fieldByName("IKI_KAT").setAsFloat(t.fieldByName("GRUP").asFloat() * 2); };
    // The flag is captured by reference, so the test can make the check fail and recover without
    // setting it again.
    bool fail = false;
    view.setOnFilterRecord([&fail](db::Table& t) {
        if (fail)
            throw db::Error(QStringLiteral("kontrol bozuldu"));
        return t.fieldByName("IKI_KAT").asFloat() >= 8;
    });
    view.setFiltered(true);
    view.open();
    // IKI_KAT is twice GRUP, so the limit of 8 means GRUP of at least 4, and rows with a blank
    // GRUP must stay out as they do in SQL.
    EXPECT_EQ(view.recordCount(), expected("AUTO_NO", "GRUP >= 4").size());
    EXPECT_GE(view.fieldByName("GRUP").asFloat(), 4);
    fail = true;
    // The refresh and the move share one try block, because the exception may come from whichever
    // of them first runs the check.
    try {
        view.refresh();
        view.last();
        FAIL() << "the failing check went unnoticed";
    } catch (const db::Error& e) {
        EXPECT_STREQ(e.what(), "kontrol bozuldu") << "the check's own exception, not SQLite's";
    }
    // After the failure the view has to work again without being reopened.
    fail = false;
    view.last();
    EXPECT_EQ(view.fieldByName("AUTO_NO").asInteger(), expected("AUTO_NO", "GRUP >= 4").last());
}

// A walk whose record check fails inside a block of rows, forward and back, whole rows and chosen
// fields: the failure reaches the caller, the view stands on the row it stood on with its values,
// and the walk then goes on over every remaining row in order (none of the block read before the
// failure is taken, none is lost), past the rows the view keeps.
TEST_F(KeysetNavigation, AWalkWhoseCheckFailsInsideABlockStandsWhereItWasAndGoesOnRight)
{
    const QList<qint64> ids = expected("GRUP, ADI COLLATE TR_NOCASE, AUTO_NO");
    ASSERT_EQ(ids.size(), 700);
    for (const bool narrow : {false, true}) {
        SCOPED_TRACE(narrow ? "chosen fields" : "whole rows");
        db::Table view(temp.database(), "keys.db", "view");
        view.setIndexName("i_grup_adi");
        qint64 failOn = 0; // the rowid the check fails on once
        view.setOnFilterRecord([&failOn](db::Table& t) {
            // The check disarms itself before it throws, so the step that is tried again passes
            // the same row. Without that the loop would fail on it for ever.
            if (failOn != 0 && t.fieldByName("AUTO_NO").asInteger() == failOn) {
                failOn = 0;
                throw db::Error(QStringLiteral("kontrol bozuldu"));
            }
            return true;
        }, {QStringLiteral("AUTO_NO")});
        view.setFiltered(true);
        if (narrow)
            view.setReadFields({QStringLiteral("AUTO_NO"), QStringLiteral("ADI")});
        view.open();
        const auto id = [&view] { return view.fieldByName("AUTO_NO").asInteger(); };
        const auto name = [&view] { return view.fieldByName("ADI").asString(); };

        QList<qint64> forward;
        int failures = 0;
        view.first();
        while (!view.eof()) {
            forward << id();
            // Rows further on, inside the blocks that steps read later (of 256 rows by then).
            if (forward.size() == 50)
                failOn = ids.value(350);
            // The failure is armed when 400 rows are walked, for the row at index 650. The step
            // that reads the block around that row throws while the cursor is still well before
            // it.
            if (forward.size() == 400)
                failOn = ids.value(650);
            // The position and a text are noted before the step, since a failed next() must leave
            // both the row and its values as they were.
            const qint64 before = id();
            const QString beforeName = name();
            try {
                view.next();
            } catch (const db::Error& e) {
                ++failures;
                EXPECT_STREQ(e.what(), "kontrol bozuldu");
                EXPECT_EQ(id(), before);
                EXPECT_EQ(name(), beforeName);
                forward.removeLast(); // read again on the next turn
            }
        }
        EXPECT_EQ(failures, 2) << "each armed failure fell inside a block read";
        EXPECT_EQ(forward, ids);

        QList<qint64> backward;
        failures = 0;
        view.last();
        while (!view.bof()) {
            backward.prepend(id());
            // Walking back, 50 rows put the cursor at index 650 and the failure waits at 350. With
            // 400 rows the cursor is at 300 and the failure waits at 60.
            if (backward.size() == 50)
                failOn = ids.value(350);
            if (backward.size() == 400)
                failOn = ids.value(60);
            const qint64 before = id();
            try {
                view.prior();
            } catch (const db::Error&) {
                ++failures;
                EXPECT_EQ(id(), before);
                // The row was put in front, so it is taken off the front; the next turn adds it
                // once more.
                backward.removeFirst();
            }
        }
        EXPECT_EQ(failures, 2);
        EXPECT_EQ(backward, ids);
    }
}

// A calculated field whose figure lives outside the row (a screen's own table of figures) changes:
// recalculate() gives the rows the view holds, the current one and the grid's, their new values and
// tells the widgets, without reading the rows or counting the view again.
TEST_F(KeysetNavigation, RecalculatedFieldsTakeTheirNewFiguresWithoutAReadOrACount)
{
    db::Table view(temp.database(), "keys.db", "view");
    db::FieldDef scaled;
    scaled.name = QStringLiteral("KATLI");
    scaled.kind = db::FieldKind::Calculated;
    scaled.type = db::FieldType::Number;
    view.setFieldDefs({db::FieldDef::data("AUTO_NO"), db::FieldDef::data("GRUP"), scaled});
    // The factor lives outside the table and no write announces its change, so the view cannot
    // notice it by itself.
    double factor = 1;
    view.onCalcFields = [&factor](db::Table& t) {
        t.fieldByName("KATLI").setAsFloat(t.fieldByName("AUTO_NO").asFloat() * factor);
    };
    view.setFilter(QStringLiteral("GRUP>=2"));
    view.setFiltered(true);
    view.open();
    const QList<qint64> ids = expected("AUTO_NO", "GRUP >= 2");
    const int count = view.recordCount();
    ASSERT_EQ(count, ids.size());
    const int scaledAt = view.fieldByName("KATLI").index();
    view.moveTo(5);
    // These reads make the view hold grid rows calculated with factor 1. Without them the later
    // check would not show that held rows are recalculated.
    for (const int row : {1, 40, 41})
        EXPECT_EQ(view.valueAt(row, scaledAt).toDouble(), double(ids.at(row - 1)));
    int changes = 0;
    // The source is connected after the moves above, so the counter sees the signal of
    // recalculate() and nothing earlier.
    db::DataSource source(&view);
    QObject::connect(&source, &db::DataSource::dataSetChanged, [&changes] { ++changes; });

    factor = 3;
    // The log starts after all the preparing reads, so a statement found in it was caused by
    // recalculate() or by the reads that follow.
    kvtest::StatementLog statements(temp.database().handle());
    view.recalculate();
    EXPECT_TRUE(statements.statements.isEmpty()) << statements.statements.join(u'\n').toStdString();
    EXPECT_EQ(changes, 1);
    // Record 5 is index 4 of the list.
    EXPECT_EQ(view.fieldByName("KATLI").asFloat(), 3.0 * double(ids.at(4))) << "the current row";
    EXPECT_EQ(view.recNo(), 5);
    for (const int row : {1, 40, 41})
        EXPECT_EQ(view.valueAt(row, scaledAt).toDouble(), 3.0 * double(ids.at(row - 1))) << "grid row " << row;
    EXPECT_TRUE(statements.statements.isEmpty()) << "the count and the grid's blocks were kept";
    EXPECT_EQ(view.recordCount(), count);
}

// Start, end and "nearest" are meant in the order of the index. In a descending one the higher key
// comes first, and a search that finds no equal key goes on to lower ones.
TEST_F(KeysetNavigation, RangesAndKeySearchesFollowTheIndexDirection)
{
    db::Table view(temp.database(), "keys.db", "view");
    view.setIndexName("i_grup_desc");
    view.open();
    // In a descending index the range starts at the higher key.
    view.setRange({3}, {2});
    QList<qint64> walked;
    for (view.first(); !view.eof(); view.next())
        walked << view.fieldByName("AUTO_NO").asInteger();
    EXPECT_EQ(walked, expected("GRUP DESC, ADI COLLATE TR DESC, AUTO_NO", "GRUP BETWEEN 2 AND 3"));
    // GRUP is equal on both sides, so ADI bounds the range, again with the higher text first.
    view.setRange({3, "b"}, {3, "a"});
    EXPECT_EQ(view.recordCount(), int(expected("AUTO_NO", "GRUP = 3 AND ADI COLLATE TR BETWEEN 'a' AND 'b'").size()));
    view.cancelRange();

    // A key with fewer values than the index has fields matches on the leading field and lands on
    // the first such row in view order.
    EXPECT_TRUE(view.findKey({4}));
    EXPECT_EQ(view.fieldByName("AUTO_NO").asInteger(),
              expected("GRUP DESC, ADI COLLATE TR DESC, AUTO_NO", "GRUP = 4").first());
    EXPECT_TRUE(view.findKey({4, "b"}));
    EXPECT_EQ(view.fieldByName("ADI").asString(), "b");
    // Groups end at 5, so no row has GRUP 9.
    EXPECT_FALSE(view.findKey({9}));
    // At or after the key means, going down, group 4 with ADI up to ç, and after that the lower
    // groups. The SQL condition spells this out.
    view.findNearest({4, QString::fromUtf8("ç")});
    EXPECT_EQ(view.fieldByName("AUTO_NO").asInteger(),
              expected("GRUP DESC, ADI COLLATE TR DESC, AUTO_NO", "GRUP < 4 OR (GRUP = 4 AND ADI COLLATE TR <= 'ç')")
                  .first());
    // A key without values puts no condition on the search, so it ends on the first record.
    view.findNearest({});
    EXPECT_EQ(view.recNo(), 1);
}

// A walk longer than the rows a view keeps reads its later rows into the records it let go of,
// forward and back, whole rows and chosen fields: every value read is the row's own (a shorter
// text after a longer one, a blank after a text, a text after a blank, Turkish letters, the text
// keys of the order), and a text the caller still holds from an earlier row keeps its value.
TEST(RecordReuse, AWalkPastTheKeptRowsReadsEveryRowRightAndLeavesHeldTextsAlone)
{
    db::TableDef def;
    def.fileName = QStringLiteral("notes.db");
    def.columns = {column("AUTO_NO", db::FieldType::AutoInc), alpha("ADI", 40), alpha("ACIKLAMA", 60),
                   column("MIKTAR", db::FieldType::Number), column("TRH", db::FieldType::Date)};
    def.primaryKey = {QStringLiteral("AUTO_NO")};
    def.indexes = {index("i_adi", {"ADI"})};
    testsupport::TempDatabase temp({def});
    // Long, short, blank and non-ASCII texts alternate at random, so a reused record often has to
    // replace a longer text with a shorter one or with none.
    const QStringList names = {"", "a", "Çelik vida M8 galvanizli uzun ürün adı", "ığdır", "İ", "z", "Şube deposu"};
    const QStringList notes = {"", "kısa", "Satış faturası hareketi, açıklaması uzun olan bir satır", "x", "ÇĞİÖŞÜ"};
    {
        db::Table table(temp.database(), "notes", "notes");
        table.open();
        db::Transaction transaction(temp.database());
        QRandomGenerator random(11);
        for (int i = 0; i < 1500; ++i) {
            table.append();
            table.fieldByName("ADI").setAsString(names.at(int(random.bounded(names.size()))));
            table.fieldByName("ACIKLAMA").setAsString(notes.at(int(random.bounded(notes.size()))));
            // About one row in five has no MIKTAR. The others are quarters such as 12.25, which a
            // binary float holds exactly, so comparing them as text is not upset by rounding.
            if (random.bounded(5) > 0)
                table.fieldByName("MIKTAR").setAsFloat(random.bounded(1000) / 4.0);
            table.fieldByName("TRH").setAsDate(QDate(2024, 1, 1).addDays(int(random.bounded(400))));
            table.post();
        }
        transaction.commit();
    }
    // The blank flags are kept apart from the texts, because a blank and an empty text look the
    // same once read as strings.
    struct Row {
        qint64 id;
        QString name, note, amount, date;
        bool noteBlank, amountBlank;
    };
    std::vector<Row> rows;
    // SQL formats the date as day.month.year, for example 01.01.2024, the text that TRH of the
    // view is compared with below.
    db::Query plain(temp.database(),
                    QStringLiteral("SELECT AUTO_NO, ADI, ACIKLAMA, MIKTAR, strftime('%d.%m.%Y', TRH) FROM notes "
                                   "ORDER BY ADI COLLATE TR, AUTO_NO"));
    plain.open();
    for (; !plain.eof(); plain.next())
        rows.push_back({plain.field(0).asInteger(), plain.field(1).asString(), plain.field(2).asString(),
                        plain.field(3).asString(), plain.field(4).asString(), plain.field(2).isNull(),
                        plain.field(3).isNull()});
    ASSERT_EQ(rows.size(), 1500u);

    // With chosen fields TRH is not compared here. Reading it would bring in the whole stored row,
    // and the walk would no longer test rows that carry the chosen columns alone.
    const auto check = [](db::Table& view, const Row& row, bool narrow) {
        EXPECT_EQ(view.bookmark().rowid, row.id);
        EXPECT_EQ(view.fieldByName("ADI").asString(), row.name);
        EXPECT_EQ(view.fieldByName("ACIKLAMA").asString(), row.note);
        EXPECT_EQ(view.fieldByName("ACIKLAMA").isNull(), row.noteBlank);
        EXPECT_EQ(view.fieldByName("MIKTAR").isNull(), row.amountBlank);
        if (!row.amountBlank) {
            EXPECT_EQ(view.fieldByName("MIKTAR").asString(), row.amount);
        }
        if (!narrow) {
            EXPECT_EQ(view.fieldByName("TRH").asString(), row.date);
        }
    };
    for (const bool narrow : {false, true}) {
        SCOPED_TRACE(narrow ? "chosen fields" : "whole rows");
        db::Table view(temp.database(), "notes", "view");
        view.setIndexName("i_adi");
        if (narrow)
            view.setReadFields({QStringLiteral("ADI"), QStringLiteral("ACIKLAMA"), QStringLiteral("MIKTAR")});
        view.open();
        QStringList held; // the note of every third row, kept while the walk goes on
        std::size_t at = 0;
        for (view.first(); !view.eof(); view.next(), ++at) {
            ASSERT_LT(at, rows.size());
            check(view, rows[at], narrow);
            // Text number i comes from row i * 3, so held[2] belongs to row 6. The strings stay
            // alive while their records are filled with later rows.
            if (at % 3 == 0)
                held << view.fieldByName("ACIKLAMA").asString();
        }
        EXPECT_EQ(at, rows.size());
        for (qsizetype i = 0; i < held.size(); ++i)
            ASSERT_EQ(held[i], rows[std::size_t(i) * 3].note) << "held text of row " << i * 3;
        // Back from the end, the records let go of at the start now read backward.
        for (view.last(); !view.bof(); view.prior()) {
            // The index is unsigned, so it is checked before it is lowered: a surplus row would
            // otherwise wrap it round to a huge number. It starts at 1500, and the first row
            // checked is 1499.
            ASSERT_GT(at, 0u);
            check(view, rows[--at], narrow);
        }
        EXPECT_EQ(at, 0u);
        // A field not chosen, read on a row brought into a record used before, reads the stored row.
        view.first();
        // 1200 steps from the first row end on index 1200, far beyond the start of the walk.
        for (int i = 0; i < 1200; ++i)
            view.next();
        EXPECT_EQ(view.fieldByName("TRH").asString(), rows[1200].date);
        // Fetching TRH must not disturb the fields already read, and the following step must still
        // bring the right neighbour.
        check(view, rows[1200], narrow);
        view.next();
        check(view, rows[1201], narrow);
    }
}

// Thirteen names chosen for the letters that Turkish sorts in its own way, among them the pair
// İpek and ipek, which differ in case alone. KODU numbers them from 1 in the order listed.
class ViewTurkishOrder : public ::testing::Test {
protected:
    ViewTurkishOrder() : temp({cardTable()}), stok(temp.database(), "stok.DB", "stok")
    {
        stok.open();
        int code = 0;
        for (const char* name :
             {"Şule", "cem", "Ümit", "ılık", "Çağrı", "Ozan", "İpek", "Can", "Öykü", "Ilgaz", "ipek", "Sema", "Uğur"})
            addRow(stok, {{"ADI", QString::fromUtf8(name)}, {"KODU", QString::number(++code)}});
    }
    // The database is declared before the table, because members are built in this order and
    // destroyed in reverse: stok needs the database while it is built and until it is gone.
    testsupport::TempDatabase temp;
    db::Table stok;
};

// Ç, Ö, Ş and Ü follow C, O, S and U as letters of their own, and dotless ı comes before i. İpek
// and ipek are equal in this index, so their keys keep them in a fixed order, turned round when
// walking back.
TEST_F(ViewTurkishOrder, CaseInsensitiveIndexSortsByTheTurkishAlphabet)
{
    stok.setIndexName("i_adi");
    EXPECT_EQ(walk(stok, "ADI").join(','),
              QString::fromUtf8("Can,cem,Çağrı,Ilgaz,ılık,İpek,ipek,Ozan,Öykü,Sema,Şule,Uğur,Ümit"));
    EXPECT_EQ(walkBack(stok, "ADI").join(','),
              QString::fromUtf8("Ümit,Uğur,Şule,Sema,Öykü,Ozan,ipek,İpek,ılık,Ilgaz,Çağrı,cem,Can"));
}

// "Sf" finds Şule, because Sema sorts before it and Ş comes after all of S. "Z" lies behind every
// name, and the cursor then goes to the last record instead of failing.
TEST_F(ViewTurkishOrder, FindNearestGoesToTheFirstRecordAtOrAfterTheKey)
{
    stok.setIndexName("i_adi");
    struct Case {
        const char* key;
        const char* found;
    };
    for (const Case& c : std::vector<Case>{{"ç", "Çağrı"},
                                           {"C", "Can"},
                                           {"İ", "İpek"},
                                           {"I", "Ilgaz"},
                                           {"ıl", "Ilgaz"},
                                           {"ö", "Öykü"},
                                           {"Sf", "Şule"},
                                           {"Z", "Ümit"}}) {
        SCOPED_TRACE(c.key);
        stok.findNearest({QString::fromUtf8(c.key)});
        EXPECT_EQ(stok.fieldByName("ADI").asString(), QString::fromUtf8(c.found));
    }
    // The search follows the index, which ignores case, so İPEK matches both spellings and lands
    // on the first of them.
    EXPECT_TRUE(stok.findKey({QString::fromUtf8("İPEK")}));
    EXPECT_EQ(stok.fieldByName("ADI").asString(), QString::fromUtf8("İpek"));
    EXPECT_FALSE(stok.findKey({QString::fromUtf8("IPEK")})) << "I and İ are different letters";
}

// Locating compares texts exactly, even without an index on the field; the options loosen it. The
// lookups further down return values and leave the cursor where locate put it.
TEST_F(ViewTurkishOrder, LocateIsExactUnlessToldOtherwise)
{
    EXPECT_FALSE(stok.locate("ADI", {"ozan"}));
    EXPECT_TRUE(stok.locate("ADI", {"OZAN"}, db::LocateOption::CaseInsensitive));
    EXPECT_EQ(stok.fieldByName("ADI").asString(), "Ozan");
    EXPECT_TRUE(stok.locate("ADI", {QString::fromUtf8("ILI")},
                            db::LocateOption::CaseInsensitive | db::LocateOption::PartialKey));
    EXPECT_EQ(stok.fieldByName("ADI").asString(), QString::fromUtf8("ılık"));
    // Field names are separated by semicolons and paired with the values in order. KODU 11 picks
    // the lower-case ipek, as İpek has 7.
    EXPECT_TRUE(stok.locate("ADI;KODU", {"ipek", "11"}));
    EXPECT_EQ(stok.lookup("KODU", {"5"}, "ADI").toString(), QString::fromUtf8("Çağrı"));
    // With several result fields lookup gives a list in the order the fields are named, so the
    // first entry is KODU.
    const QVariantList both = stok.lookup("ADI", {"Sema"}, "KODU;ADI").toList();
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(both.at(0).toString(), "12");
    EXPECT_FALSE(stok.lookup("ADI", {"yok"}, "KODU").isValid());
    EXPECT_EQ(stok.fieldByName("ADI").asString(), "ipek") << "lookup does not move";
    EXPECT_THROW(stok.locate("YOK", {"x"}), db::FieldNotFoundError);
}

// The cases differ from a stored name by case, by a dot, by a trailing space or by a missing
// letter, and none of these may count as equal.
TEST_F(ViewTurkishOrder, ExactLocateTellsApartTextsThatDifferOnlyInCaseOrDots)
{
    struct Case {
        const char* typed;
        const char* found; // "" when no row has that text
    };
    for (const Case& c : std::vector<Case>{{"ipek", "ipek"},
                                           {"İpek", "İpek"},
                                           {"IPEK", ""},
                                           {"Ipek", ""},
                                           {"ıpek", ""},
                                           {"Ilgaz", "Ilgaz"},
                                           {"ılgaz", ""},
                                           {"sema", ""},
                                           {"Sema ", ""},
                                           {"Sem", ""}}) {
        SCOPED_TRACE(c.typed);
        const bool found = stok.locate("ADI", {QString::fromUtf8(c.typed)});
        // An empty found text means that locate has to return false, so one comparison covers both
        // kinds of case.
        EXPECT_EQ(found, *c.found != 0);
        if (found) {
            EXPECT_EQ(stok.fieldByName("ADI").asString(), QString::fromUtf8(c.found));
        }
    }
}

// Switching the index looks the current record up again in the new order, whereas a range belongs
// to the keys of the old index and cannot be carried over.
TEST_F(ViewTurkishOrder, IndexSwitchKeepsTheCurrentRecordAndDropsTheRange)
{
    stok.setIndexName("i_kodu");
    ASSERT_TRUE(stok.locate("ADI", {"Sema"}));
    stok.setIndexName("i_adi");
    EXPECT_EQ(stok.fieldByName("ADI").asString(), "Sema");
    // Sema is tenth in the i_adi order: Can, cem, Çağrı, Ilgaz, ılık, İpek, ipek, Ozan, Öykü,
    // Sema.
    EXPECT_EQ(stok.recNo(), 10);
    // An unknown name is refused on an open table, and the previous index stays in force.
    EXPECT_THROW(stok.setIndexName("i_yok"), db::Error);
    EXPECT_EQ(stok.indexName(), "i_adi");

    // Both ends are included, and as the index ignores case the upper bound İpek takes in ipek as
    // well.
    stok.setRange({"ç"}, {"İpek"});
    EXPECT_EQ(walk(stok, "ADI").join(','), QString::fromUtf8("Çağrı,Ilgaz,ılık,İpek,ipek"));
    // An empty upper key leaves the range open, so it runs from Ozan to the last name: Ozan, Öykü,
    // Sema, Şule, Uğur, Ümit.
    stok.setRange({"O"}, {});
    EXPECT_EQ(stok.recordCount(), 6);
    stok.cancelRange();
    EXPECT_EQ(stok.recordCount(), 13);
    // No name lies between a and b, so this range is empty. All 13 rows coming back after the
    // switch shows that it was dropped.
    stok.setRange({"a"}, {"b"});
    stok.setIndexName("i_kodu");
    EXPECT_FALSE(stok.hasRange());
    EXPECT_EQ(stok.recordCount(), 13);
}

// On a closed table the index name is just noted and checked when the table opens. The message
// begins with the table's own name, stok_2, and a failed open leaves it inactive.
TEST_F(ViewTurkishOrder, MissingIndexOnOpenNamesIt)
{
    db::Table view(temp.database(), "stok.DB", "stok_2");
    view.setIndexName("i_sgrup_adi");
    try {
        view.open();
        FAIL() << "opened";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), "stok_2: Index does not exist. Index: i_sgrup_adi.");
    }
    EXPECT_FALSE(view.isActive());
}

// A bookmark stands for a record and not for a position. It survives moving away, but once its
// record is deleted it is reported as invalid and going to it throws.
TEST_F(ViewTurkishOrder, BookmarksReturnToTheirRecord)
{
    stok.setIndexName("i_adi");
    stok.locate("ADI", {"Ozan"});
    const db::Bookmark mark = stok.bookmark();
    stok.first();
    EXPECT_TRUE(stok.bookmarkValid(mark));
    stok.gotoBookmark(mark);
    EXPECT_EQ(stok.fieldByName("ADI").asString(), "Ozan");
    stok.remove();
    EXPECT_FALSE(stok.bookmarkValid(mark));
    EXPECT_THROW(stok.gotoBookmark(mark), db::Error);
}

} // namespace
