// Several views on one table, and writes made from inside events through other views of the
// same table and of other tables: every cursor stays consistent.
#include <QSignalSpy>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "db/data_source.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/read_fields_held.h"
#include "db/row_walk.h"
#include "db/table.h"
#include "db/transaction.h"
#include "db_test_tables.h"

namespace {

using namespace dbtest;

// Counts the statements SQLite runs on a connection.
struct StatementCounter {
    explicit StatementCounter(sqlite3* handle) : handle(handle)
    {
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, &StatementCounter::trace, this);
    }
    ~StatementCounter() { sqlite3_trace_v2(handle, 0, nullptr, nullptr); }
    StatementCounter(const StatementCounter&) = delete;
    StatementCounter& operator=(const StatementCounter&) = delete;
    static int trace(unsigned, void* self, void*, void*)
    {
        ++static_cast<StatementCounter*>(self)->statements;
        return 0;
    }
    sqlite3* handle;
    int statements = 0;
};

class ViewsOfOneTable : public ::testing::Test {
protected:
    ViewsOfOneTable()
        : temp({cardTable(), movementTable(), balanceTable()}), hrkt(temp.database(), "s_hrkt.DB", "s_hrkt"),
          hrkt2(temp.database(), "s_hrkt.db", "s_hrkt_2"), bky(temp.database(), "sh_bky.db", "sh_bky")
    {
        hrkt.open();
        hrkt2.open();
        bky.setIndexName("i_stokno");
        bky.open();
    }

    // Rebuilds the balance of a card and depot from its movements, as the posting rules do.
    void recompute(double stokNo, const QString& depot)
    {
        db::Query sum(temp.database(),
                      "SELECT TOTAL(CASE WHEN TUTAR_TUR THEN -MIKTAR ELSE MIKTAR END) FROM s_hrkt "
                      "WHERE STOKNO = :stok AND DEPONO IS :depo");
        sum.bindValue("stok", stokNo);
        sum.bindValue(":depo", depot.isEmpty() ? QVariant() : QVariant(depot));
        sum.open();
        if (bky.findKey({stokNo, depot}))
            bky.edit();
        else {
            bky.insert();
            bky.fieldByName("STOKNO").setAsFloat(stokNo);
            bky.fieldByName("DEPONO").setAsString(depot);
        }
        bky.fieldByName("KALAN_MIKTAR").setAsFloat(sum.field(0).asFloat());
        bky.post();
    }

    testsupport::TempDatabase temp;
    db::Table hrkt;
    db::Table hrkt2;
    db::Table bky;
};

TEST_F(ViewsOfOneTable, AfterPostWritesThroughAnotherViewOfTheSameTableAndAnotherTable)
{
    int afterPosts = 0;
    hrkt.afterPost = [&](db::Table& t) {
        ++afterPosts;
        // A log row through the second view of the same table, then the balance of the row.
        if (t.fieldByName("ACIKLAMA").asString() != "log") {
            hrkt2.append();
            hrkt2.fieldByName("STOKNO").setAsFloat(t.fieldByName("STOKNO").asFloat());
            hrkt2.fieldByName("ACIKLAMA").setAsString("log");
            hrkt2.post();
        }
        recompute(t.fieldByName("STOKNO").asFloat(), t.fieldByName("DEPONO").asString());
    };
    hrkt.afterDelete = [&](db::Table&) { recompute(1, "D1"); };

    for (double quantity : {5.0, 3.0}) {
        hrkt.append();
        hrkt.fieldByName("STOKNO").setAsFloat(1);
        hrkt.fieldByName("DEPONO").setAsString("D1");
        hrkt.fieldByName("MIKTAR").setAsFloat(quantity);
        hrkt.fieldByName("TUTAR_TUR").setAsBoolean(quantity < 4);
        hrkt.post();
        // The posting view stands on the row it posted, whatever the nested writes did.
        EXPECT_EQ(hrkt.state(), db::DataSetState::Browse);
        EXPECT_EQ(hrkt.fieldByName("MIKTAR").asFloat(), quantity);
        EXPECT_EQ(hrkt2.fieldByName("ACIKLAMA").asString(), "log");
    }
    EXPECT_EQ(afterPosts, 2);
    EXPECT_EQ(hrkt.recordCount(), 4);
    EXPECT_EQ(hrkt2.recordCount(), 4);
    ASSERT_TRUE(bky.findKey({1, "D1"}));
    EXPECT_EQ(bky.fieldByName("KALAN_MIKTAR").asFloat(), 2.0);
    EXPECT_EQ(bky.recordCount(), 1);

    // Walking the view that was written to meanwhile gives every row once.
    EXPECT_EQ(walk(hrkt, "MIKTAR"), (QStringList{"5", "", "3", ""}));

    ASSERT_TRUE(hrkt.locate("MIKTAR", {3.0}));
    hrkt.remove();
    EXPECT_EQ(hrkt.fieldByName("ACIKLAMA").asString(), "log") << "stands on the following row";
    ASSERT_TRUE(bky.findKey({1, "D1"}));
    EXPECT_EQ(bky.fieldByName("KALAN_MIKTAR").asFloat(), 5.0);
}

TEST_F(ViewsOfOneTable, BeforePostWritesTheSameTableThroughAnotherView)
{
    hrkt.beforePost = [&](db::Table& t) {
        if (t.state() != db::DataSetState::Insert)
            return;
        hrkt2.append();
        hrkt2.fieldByName("ACIKLAMA").setAsString("before");
        hrkt2.post();
    };
    hrkt.append();
    hrkt.fieldByName("ACIKLAMA").setAsString("row");
    hrkt.post();
    EXPECT_EQ(hrkt.fieldByName("ACIKLAMA").asString(), "row");
    EXPECT_EQ(walk(hrkt, "ACIKLAMA"), (QStringList{"before", "row"}));
    EXPECT_EQ(walk(hrkt2, "ACIKLAMA"), (QStringList{"before", "row"}));
}

TEST_F(ViewsOfOneTable, ViewsSeeEachOthersWritesAfterRefresh)
{
    addRow(hrkt, {{"ACIKLAMA", "bir"}, {"MIKTAR", 1}});
    addRow(hrkt, {{"ACIKLAMA", "iki"}, {"MIKTAR", 2}});
    hrkt2.refresh();
    ASSERT_TRUE(hrkt2.locate("ACIKLAMA", {"bir"}));

    ASSERT_TRUE(hrkt.locate("ACIKLAMA", {"bir"}));
    hrkt.edit();
    hrkt.fieldByName("MIKTAR").setAsFloat(10);
    hrkt.post();
    EXPECT_EQ(hrkt2.fieldByName("MIKTAR").asFloat(), 1.0) << "the other view's record buffer is its own";
    hrkt2.refresh();
    EXPECT_EQ(hrkt2.fieldByName("MIKTAR").asFloat(), 10.0);
    EXPECT_EQ(hrkt2.fieldByName("ACIKLAMA").asString(), "bir");

    // Edit starts from the stored row, so a stale buffer never overwrites another view's write.
    hrkt.edit();
    hrkt.fieldByName("MIKTAR").setAsFloat(11);
    hrkt.post();
    hrkt2.edit();
    EXPECT_EQ(hrkt2.fieldByName("MIKTAR").asFloat(), 11.0);
    hrkt2.fieldByName("ACIKLAMA").setAsString("BIR");
    hrkt2.post();
    hrkt.refresh();
    EXPECT_EQ(hrkt.fieldByName("MIKTAR").asFloat(), 11.0);
    EXPECT_EQ(hrkt.fieldByName("ACIKLAMA").asString(), "BIR");

    // A row deleted through one view: the other stands on the following row after refresh.
    hrkt.remove();
    hrkt2.refresh();
    EXPECT_EQ(hrkt2.fieldByName("ACIKLAMA").asString(), "iki");
    EXPECT_EQ(hrkt2.recordCount(), 1);
}

// A view marked with refreshLater re-reads at its first use, whatever that use is, exactly as a
// refresh() at the moment of marking would have shown it; a view no one reads costs no statement.
TEST_F(ViewsOfOneTable, RefreshLaterRereadsAtTheNextUse)
{
    struct Case {
        const char* use;
        std::function<void(db::Table&)> change; // through the other view
        std::function<QString(db::Table&)> read;
        QString expected;
    };
    const auto editFirst = [](db::Table& t) {
        ASSERT_TRUE(t.locate("ACIKLAMA", {"bir"}));
        t.edit();
        t.fieldByName("MIKTAR").setAsFloat(10);
        t.post();
    };
    const auto deleteFirst = [](db::Table& t) {
        ASSERT_TRUE(t.locate("ACIKLAMA", {"bir"}));
        t.remove();
    };
    const auto deleteAll = [](db::Table& t) {
        while (!t.isEmpty())
            t.remove();
    };
    const auto text = [](db::Table& t, const char* field) { return t.fieldByName(field).asString(); };
    const Case cases[] = {
        {"field read", editFirst, [&](db::Table& t) { return text(t, "MIKTAR"); }, "10"},
        {"old value", editFirst, [](db::Table& t) { return t.fieldByName("MIKTAR").oldValue().toString(); }, "10"},
        {"row gone: field read", deleteFirst, [&](db::Table& t) { return text(t, "ACIKLAMA"); }, "iki"},
        {"row gone: bookmark", deleteFirst,
         [&](db::Table& t) {
             const db::Bookmark mark = t.bookmark();
             t.gotoBookmark(mark);
             return text(t, "ACIKLAMA");
         },
         "iki"},
        {"row gone: next", deleteFirst,
         [&](db::Table& t) {
             t.next();
             return text(t, "ACIKLAMA");
         },
         "üç"},
        {"row gone: record number", deleteFirst, [](db::Table& t) { return QString::number(t.recNo()); }, "1"},
        {"all gone: eof", deleteAll, [](db::Table& t) { return QString::number(t.eof()); }, "1"},
        {"all gone: bof", deleteAll, [](db::Table& t) { return QString::number(t.bof()); }, "1"},
        {"all gone: empty", deleteAll, [](db::Table& t) { return QString::number(t.isEmpty()); }, "1"},
        {"grid value", editFirst, [](db::Table& t) { return t.valueAt(1, t.fieldByName("MIKTAR").index()).toString(); },
         "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.use);
        hrkt.emptyTable();
        for (const char* name : {"bir", "iki", "üç"})
            addRow(hrkt, {{"ACIKLAMA", name}, {"MIKTAR", 1}});
        hrkt2.refresh();
        ASSERT_TRUE(hrkt2.locate("ACIKLAMA", {"bir"}));
        c.change(hrkt);
        hrkt2.refreshLater();
        EXPECT_EQ(c.read(hrkt2), c.expected);
    }
}

TEST_F(ViewsOfOneTable, RefreshLaterTellsTheWidgetsAtOnceAndReadsNothingUntilUsed)
{
    addRow(hrkt, {{"ACIKLAMA", "bir"}, {"MIKTAR", 1}});
    hrkt2.refresh();
    db::DataSource source(&hrkt2);
    QSignalSpy changed(&source, &db::DataSource::dataSetChanged);
    StatementCounter counter(temp.database().handle());

    hrkt.edit();
    hrkt.fieldByName("MIKTAR").setAsFloat(7);
    hrkt.post();
    const int afterPost = counter.statements;
    hrkt2.refreshLater();
    hrkt2.refreshLater();
    EXPECT_EQ(counter.statements, afterPost) << "marking reads nothing";
    EXPECT_EQ(changed.count(), 2) << "the widgets hear of it at once";
    EXPECT_EQ(hrkt2.fieldByName("MIKTAR").asFloat(), 7.0);
    EXPECT_EQ(changed.count(), 2) << "the re-read itself is not announced again";
    const int afterRead = counter.statements;
    EXPECT_EQ(hrkt2.fieldByName("ACIKLAMA").asString(), "bir");
    EXPECT_EQ(counter.statements, afterRead) << "one re-read per mark";

    // A view in edit is refreshed at once: its record is posted first, as refresh() does.
    hrkt2.edit();
    hrkt2.fieldByName("MIKTAR").setAsFloat(8);
    hrkt2.refreshLater();
    EXPECT_EQ(hrkt2.state(), db::DataSetState::Browse);
    hrkt.refresh();
    EXPECT_EQ(hrkt.fieldByName("MIKTAR").asFloat(), 8.0);
}

// A row written beside the views by a statement of the rules: the view told of it shows the stored
// values at once without reading, keeps its place and counts, and the widgets hear of it; another
// view of the table reads the row again at its next use; a view under a filter reads again, and a
// view in edit keeps what was typed.
TEST_F(ViewsOfOneTable, ARowWrittenBesideTheViewsIsShownAsStored)
{
    for (const char* name : {"bir", "iki", "üç"})
        addRow(hrkt, {{"ACIKLAMA", name}, {"MIKTAR", 1}});
    ASSERT_TRUE(hrkt.locate("ACIKLAMA", {"iki"}));
    const qint64 key = hrkt.fieldByName("AUTO_HRKNO").asInteger();
    hrkt2.refresh();
    ASSERT_TRUE(hrkt2.locate("ACIKLAMA", {"iki"}));
    const auto writeBeside = [&](double quantity) {
        db::Query q(temp.database(), "UPDATE s_hrkt SET MIKTAR = ? WHERE rowid = ?");
        q.addBindValue(quantity);
        q.addBindValue(key);
        q.exec();
    };
    db::DataSource source(&hrkt);
    QSignalSpy changed(&source, &db::DataSource::dataSetChanged);
    EXPECT_EQ(hrkt.recordCount(), 3);

    {
        // Inside the transaction of a post, as the rules write.
        db::Transaction transaction(temp.database());
        writeBeside(5);
        StatementCounter counter(temp.database().handle());
        hrkt.rowWritten(key, {{&hrkt.fieldByName("MIKTAR"), 5.0}});
        EXPECT_EQ(hrkt.fieldByName("MIKTAR").asFloat(), 5.0);
        EXPECT_EQ(hrkt.fieldByName("ACIKLAMA").asString(), "iki");
        EXPECT_EQ(counter.statements, 0) << "the told view reads nothing";
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(hrkt.recordCount(), 3);
        transaction.commit();
    }
    EXPECT_EQ(hrkt2.fieldByName("MIKTAR").asFloat(), 1.0) << "the other view's record as it read it";
    hrkt2.refresh();
    EXPECT_EQ(hrkt2.fieldByName("MIKTAR").asFloat(), 5.0);
    hrkt.edit();
    EXPECT_EQ(hrkt.fieldByName("MIKTAR").asFloat(), 5.0);
    hrkt.cancel();

    // Under a filter the row may have left the view: it is read again.
    hrkt2.setFilter(QStringLiteral("MIKTAR < 6"));
    hrkt2.setFiltered(true);
    EXPECT_EQ(hrkt2.recordCount(), 3);
    writeBeside(7);
    hrkt2.rowWritten(key, {{&hrkt2.fieldByName("MIKTAR"), 7.0}});
    EXPECT_EQ(hrkt2.recordCount(), 2);
    EXPECT_EQ(walk(hrkt2, "ACIKLAMA"), QStringList({"bir", "üç"}));

    // A view in edit keeps its buffer; its post writes what was typed.
    hrkt.edit();
    hrkt.fieldByName("ACIKLAMA").setAsString("İKİ");
    writeBeside(9);
    hrkt.rowWritten(key, {{&hrkt.fieldByName("MIKTAR"), 9.0}});
    EXPECT_EQ(hrkt.state(), db::DataSetState::Edit);
    EXPECT_EQ(hrkt.fieldByName("ACIKLAMA").asString(), "İKİ");
    hrkt.post();
    db::Query q(temp.database(), "SELECT ACIKLAMA, MIKTAR FROM s_hrkt WHERE rowid = ?");
    q.addBindValue(key);
    q.open();
    EXPECT_EQ(q.field(0).asString(), "İKİ");
    EXPECT_EQ(q.field(1).asFloat(), 9.0);
}

// A locate of the one row a unique number key names, on a view already standing on it and not
// written since, reads nothing and runs the scroll events; any write of the table makes it search.
// standsOn tells the same without the events.
TEST_F(ViewsOfOneTable, LocateOfTheRowTheViewStandsOnReadsNothing)
{
    for (const char* name : {"bir", "iki"})
        addRow(hrkt, {{"ACIKLAMA", name}, {"MIKTAR", 1}});
    const qint64 second = hrkt.fieldByName("AUTO_HRKNO").asInteger();
    int scrolls = 0;
    hrkt.beforeScroll = [&](db::Table&) { ++scrolls; };
    hrkt.afterScroll = [&](db::Table&) { ++scrolls; };
    StatementCounter counter(temp.database().handle());
    ASSERT_TRUE(hrkt.locate("AUTO_HRKNO", {second}));
    ASSERT_TRUE(hrkt.locate("AUTO_HRKNO", {double(second)}));
    EXPECT_EQ(counter.statements, 0);
    EXPECT_EQ(scrolls, 4);
    EXPECT_EQ(hrkt.fieldByName("ACIKLAMA").asString(), "iki");
    // standsOn answers the same question without the events.
    EXPECT_TRUE(hrkt.standsOn("AUTO_HRKNO", {second}));
    EXPECT_FALSE(hrkt.standsOn("AUTO_HRKNO", {second - 1}));
    EXPECT_EQ(scrolls, 4);

    // Not a unique key, or a text: searched as always (the first match in view order).
    EXPECT_FALSE(hrkt.standsOn("MIKTAR", {1}));
    ASSERT_TRUE(hrkt.locate("MIKTAR", {1}));
    EXPECT_EQ(hrkt.fieldByName("ACIKLAMA").asString(), "bir");
    const int searches = counter.statements;
    EXPECT_GT(searches, 0);

    // Written through another view: searched again, and the row is read as stored now.
    ASSERT_TRUE(hrkt.locate("AUTO_HRKNO", {second}));
    ASSERT_TRUE(hrkt.standsOn("AUTO_HRKNO", {second}));
    ASSERT_TRUE(hrkt2.locate("AUTO_HRKNO", {second}));
    hrkt2.edit();
    EXPECT_FALSE(hrkt2.standsOn("AUTO_HRKNO", {second})) << "in edit";
    hrkt2.fieldByName("ACIKLAMA").setAsString("İKİ");
    hrkt2.post();
    EXPECT_FALSE(hrkt.standsOn("AUTO_HRKNO", {second})) << "the table was written";
    ASSERT_TRUE(hrkt.locate("AUTO_HRKNO", {second}));
    EXPECT_EQ(hrkt.fieldByName("ACIKLAMA").asString(), "İKİ");
    hrkt2.remove();
    EXPECT_FALSE(hrkt.locate("AUTO_HRKNO", {second}));
}

// Inside a transaction, the rows a unique number key located are kept: locating one of them again
// reads nothing while the table is written only beside the view (rowWritten, whose values the kept
// row takes); any other write, and the end of the transaction, makes the view read again.
TEST_F(ViewsOfOneTable, RowsLocatedByAOneRowKeyAreKeptForTheTransaction)
{
    std::vector<qint64> keys;
    for (const char* name : {"bir", "iki", "üç"}) {
        addRow(hrkt, {{"ACIKLAMA", name}, {"MIKTAR", 1}});
        keys.push_back(hrkt.fieldByName("AUTO_HRKNO").asInteger());
    }
    const auto locateReads = [&](qint64 key) {
        StatementCounter counter(temp.database().handle());
        EXPECT_TRUE(hrkt.locate("AUTO_HRKNO", {double(key)})) << key;
        return counter.statements;
    };
    int scrolls = 0;
    hrkt.afterScroll = [&](db::Table&) { ++scrolls; };
    {
        db::Transaction transaction(temp.database());
        EXPECT_GT(locateReads(keys[0]), 0);
        EXPECT_GT(locateReads(keys[1]), 0);
        EXPECT_EQ(locateReads(keys[0]), 0);
        EXPECT_EQ(hrkt.fieldByName("ACIKLAMA").asString(), "bir");
        EXPECT_EQ(scrolls, 3) << "a kept row is moved to as a row read";

        // Written beside the view: the kept row holds the stored value.
        const std::pair<const db::Field*, QVariant> quantity{&hrkt.fieldByName("MIKTAR"), 5.0};
        db::updateRowBeside(hrkt, "UPDATE s_hrkt SET MIKTAR = ? WHERE rowid = ?", keys[0], {&quantity, 1});
        EXPECT_EQ(locateReads(keys[1]), 0);
        EXPECT_EQ(locateReads(keys[0]), 0);
        EXPECT_EQ(hrkt.fieldByName("MIKTAR").asFloat(), 5.0);

        // Written through another view: read again, as stored now.
        ASSERT_TRUE(hrkt2.locate("AUTO_HRKNO", {keys[1]}));
        hrkt2.edit();
        hrkt2.fieldByName("ACIKLAMA").setAsString("İKİ");
        hrkt2.post();
        EXPECT_GT(locateReads(keys[1]), 0);
        EXPECT_EQ(hrkt.fieldByName("ACIKLAMA").asString(), "İKİ");
        EXPECT_GT(locateReads(keys[0]), 0);
        EXPECT_EQ(hrkt.fieldByName("MIKTAR").asFloat(), 5.0);

        // Deleted through another view: not found.
        ASSERT_TRUE(hrkt2.locate("AUTO_HRKNO", {keys[2]}));
        EXPECT_GT(locateReads(keys[2]), 0);
        hrkt2.remove();
        StatementCounter counter(temp.database().handle());
        EXPECT_FALSE(hrkt.locate("AUTO_HRKNO", {keys[2]}));
        EXPECT_GT(counter.statements, 0);
        transaction.commit();
    }
    // After the transaction another connection may write: read again.
    ASSERT_TRUE(hrkt.locate("AUTO_HRKNO", {keys[1]}));
    EXPECT_GT(locateReads(keys[0]), 0);
    EXPECT_EQ(hrkt.fieldByName("MIKTAR").asFloat(), 5.0);
}

// A row deleted beside the views (one DELETE by rowid): every view of the table reads again at its
// next use. The view that stood on the row stands on the one after it, another view counts one row
// fewer, a row kept by its key is found no more, and a row already gone throws with nothing written.
TEST_F(ViewsOfOneTable, ARowDeletedBesideTheViewsIsGoneFromEachAtItsNextUse)
{
    std::vector<qint64> keys;
    for (const char* name : {"bir", "iki", "üç"}) {
        addRow(hrkt, {{"ACIKLAMA", name}, {"MIKTAR", 1}});
        keys.push_back(hrkt.fieldByName("AUTO_HRKNO").asInteger());
    }
    hrkt2.first();
    ASSERT_EQ(hrkt2.recordCount(), 3);
    const char* remove = "DELETE FROM s_hrkt WHERE rowid = ?";
    db::Transaction transaction(temp.database());
    ASSERT_TRUE(hrkt.locate("AUTO_HRKNO", {double(keys[1])}));
    ASSERT_TRUE(hrkt.locate("AUTO_HRKNO", {double(keys[0])}));
    ASSERT_TRUE(hrkt.locate("AUTO_HRKNO", {double(keys[1])})); // kept by its key now
    db::DataSource source(&hrkt);
    QSignalSpy changed(&source, &db::DataSource::dataSetChanged);
    db::deleteRowBeside(hrkt, remove, keys[1]);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(hrkt.fieldByName("ACIKLAMA").asString(), "üç");
    EXPECT_EQ(hrkt2.recordCount(), 2);
    EXPECT_FALSE(hrkt.locate("AUTO_HRKNO", {double(keys[1])}));
    ASSERT_TRUE(hrkt.locate("AUTO_HRKNO", {double(keys[0])}));

    StatementCounter counter(temp.database().handle());
    EXPECT_THROW(db::deleteRowBeside(hrkt, remove, keys[1]), db::Error);
    EXPECT_EQ(counter.statements, 1);
    EXPECT_EQ(hrkt.fieldByName("ACIKLAMA").asString(), "bir") << "a delete that found nothing moves no view";
    transaction.commit();
    hrkt2.refresh();
    EXPECT_EQ(hrkt2.recordCount(), 2);
}

// A detail view posting a row that holds the master's values keeps it without asking SQLite
// whether it passes the link; a row moved to another master leaves the view as before.
TEST_F(ViewsOfOneTable, ARowPostedWithTheMastersValuesStaysWithoutAQuery)
{
    db::Table card(temp.database(), "stok.DB", "stok");
    card.open();
    addRow(card, {{"KODU", "A"}});
    addRow(card, {{"KODU", "B"}});
    ASSERT_TRUE(card.locate("KODU", {"A"}));
    const double first = card.fieldByName("AUTO_STOKNO").asFloat();
    db::DataSource source(&card);
    hrkt.setIndexName("i_stokno");
    hrkt.setMasterSource(&source);
    hrkt.setMasterFields("AUTO_STOKNO");

    hrkt.append();
    hrkt.fieldByName("ACIKLAMA").setAsString("bir");
    StatementCounter counter(temp.database().handle());
    hrkt.post();
    EXPECT_EQ(counter.statements, 1) << "the INSERT alone";
    EXPECT_EQ(hrkt.fieldByName("STOKNO").asFloat(), first);
    EXPECT_EQ(hrkt.fieldByName("ACIKLAMA").asString(), "bir");

    hrkt.edit();
    hrkt.fieldByName("STOKNO").setAsFloat(first + 1);
    hrkt.post();
    EXPECT_TRUE(hrkt.isEmpty()) << "the row went to the other card";
    ASSERT_TRUE(card.locate("KODU", {"B"}));
    EXPECT_EQ(walk(hrkt, "ACIKLAMA"), QStringList{"bir"});
}

TEST_F(ViewsOfOneTable, PostWritesOnlyTheFieldsAssignedDuringTheEdit)
{
    addRow(hrkt, {{"ACIKLAMA", "bir"}, {"MIKTAR", 1}, {"DEPONO", "D1"}});
    hrkt2.refresh();
    hrkt.edit();
    hrkt.fieldByName("MIKTAR").setAsFloat(2);
    // Meanwhile another view changes another field of the same row.
    hrkt2.edit();
    hrkt2.fieldByName("DEPONO").setAsString("D2");
    hrkt2.post();
    hrkt.post();
    hrkt.refresh();
    EXPECT_EQ(hrkt.fieldByName("MIKTAR").asFloat(), 2.0);
    EXPECT_EQ(hrkt.fieldByName("DEPONO").asString(), "D2") << "the other view's write is kept";
}

TEST_F(ViewsOfOneTable, EachViewHasItsOwnIndexFilterAndHandlers)
{
    for (int i = 1; i <= 6; ++i)
        addRow(hrkt, {{"STOKNO", i % 2 + 1}, {"ISL_TRH", QDate(2024, 3, i)}, {"MIKTAR", i}});
    int scrolls = 0;
    hrkt2.afterScroll = [&](db::Table&) { ++scrolls; };
    hrkt2.setIndexName("i_isl_trh");
    hrkt2.setFilter("STOKNO=1");
    hrkt2.setFiltered(true);
    hrkt.setIndexName("i_stokno");
    scrolls = 0;
    EXPECT_EQ(walk(hrkt, "MIKTAR"), (QStringList{"2", "4", "6", "1", "3", "5"}));
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(walk(hrkt2, "MIKTAR"), (QStringList{"6", "4", "2"}));
    EXPECT_EQ(hrkt.recordCount(), 6);
    EXPECT_EQ(hrkt2.recordCount(), 3);
}

TEST_F(ViewsOfOneTable, EmptyTableRunsNoEventsAndKeepsTheCounter)
{
    addRow(hrkt, {{"ACIKLAMA", "bir"}});
    addRow(hrkt, {{"ACIKLAMA", "iki"}});
    const qint64 last = hrkt.fieldByName("AUTO_HRKNO").asInteger();
    bool deleted = false;
    hrkt.beforeDelete = [&](db::Table&) { deleted = true; };
    hrkt.emptyTable();
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(hrkt.isEmpty());
    EXPECT_EQ(hrkt2.recordCount(), 0);
    addRow(hrkt, {{"ACIKLAMA", "üç"}});
    EXPECT_GT(hrkt.fieldByName("AUTO_HRKNO").asInteger(), last) << "AutoInc numbers are never reused";
}

// Rows deleted one after another from the first: each delete stands on the next row, read a block
// at a time (the rows after a deleted one stay as read while nothing else wrote the table); a
// write between the deletes makes the view read again, and the count follows the deletes.
TEST_F(ViewsOfOneTable, DeletingFromTheFirstReadsTheFollowingRowsABlockAtATime)
{
    QStringList names;
    for (int i = 0; i < 20; ++i) {
        names << QStringLiteral("satır %1").arg(i, 2, 10, QLatin1Char('0'));
        addRow(hrkt, {{"ACIKLAMA", names.back()}, {"MIKTAR", i}});
    }
    hrkt.first();
    EXPECT_EQ(hrkt.recordCount(), 20);
    StatementCounter counter(temp.database().handle());
    QStringList stoodOn;
    for (int i = 0; i < 10; ++i) {
        hrkt.remove();
        stoodOn << hrkt.fieldByName("ACIKLAMA").asString();
    }
    EXPECT_EQ(stoodOn, names.mid(1, 10));
    // Ten deletes and two reads (four rows, then eight), each read in its own read transaction.
    EXPECT_LE(counter.statements, 10 + 2 * 3);
    EXPECT_EQ(hrkt.recordCount(), 10);

    // The row the view would stand on next, changed through another view: read as stored now.
    ASSERT_TRUE(hrkt2.locate("ACIKLAMA", {names[11]}));
    hrkt2.edit();
    hrkt2.fieldByName("MIKTAR").setAsFloat(99);
    hrkt2.post();
    hrkt.remove();
    EXPECT_EQ(hrkt.fieldByName("ACIKLAMA").asString(), names[11]);
    EXPECT_EQ(hrkt.fieldByName("MIKTAR").asFloat(), 99.0);
    while (!hrkt.isEmpty())
        hrkt.remove();
    EXPECT_EQ(hrkt.recordCount(), 0);
    EXPECT_TRUE(hrkt.eof());
}

// The same deletes with a few fields chosen (setReadFields): the rows after a deleted one are read
// with those fields alone, as many statements as whole rows take, and a field not chosen reads the
// whole row as stored.
TEST_F(ViewsOfOneTable, DeletingFromTheFirstWithChosenFieldsReadsThemAlone)
{
    for (int i = 0; i < 20; ++i)
        addRow(hrkt, {{"ACIKLAMA", QStringLiteral("satır %1").arg(i)}, {"MIKTAR", i}});
    const db::ReadFieldsHeld chosen(hrkt, {QStringLiteral("MIKTAR")});
    hrkt.first();
    QStringList queries;
    sqlite3_trace_v2(
        temp.database().handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* list, void* statement, void*) {
            static_cast<QStringList*>(list)->append(
                QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement))));
            return 0;
        },
        &queries);
    QList<double> stoodOn;
    for (int i = 0; i < 10; ++i) {
        hrkt.remove();
        stoodOn << hrkt.fieldByName("MIKTAR").asFloat();
    }
    sqlite3_trace_v2(temp.database().handle(), 0, nullptr, nullptr);
    EXPECT_EQ(stoodOn, (QList<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_LE(queries.size(), 10 + 2 * 3);
    const auto reads = std::count_if(queries.begin(), queries.end(), [](const QString& q) { return q.startsWith("SELECT"); });
    EXPECT_EQ(reads, 2);
    for (const QString& q : queries)
        if (q.startsWith("SELECT"))
            EXPECT_FALSE(q.contains("ACIKLAMA")) << q.toStdString();
    EXPECT_EQ(hrkt.fieldByName("ACIKLAMA").asString(), "satır 10");
}

TEST_F(ViewsOfOneTable, WalkingAndDeletingStepsAsTheOldDatasetsDid)
{
    for (const char* depot : {"X", "X", "Y", "X"})
        addRow(hrkt, {{"DEPONO", depot}});
    // Delete moves onto the following row; the walk's next() then steps past it.
    int deleted = 0;
    for (hrkt.first(); !hrkt.eof(); hrkt.next()) {
        if (hrkt.fieldByName("DEPONO").asString() == "X") {
            hrkt.remove();
            ++deleted;
        }
    }
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(walk(hrkt, "DEPONO"), (QStringList{"X", "Y"}));
}

} // namespace
