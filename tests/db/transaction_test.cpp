// Transactions: a failure leaves nothing behind and every view on a valid record; savepoints nest.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sqlite3.h>

#include "db/errors.h"
#include "db/file_layer.h"
#include "db/query.h"
#include "db/read_stamp.h"
#include "db/row_walk.h"
#include "db/table.h"
#include "db/transaction.h"
#include "db_test_tables.h"

namespace {

using namespace dbtest;

class Transactions : public ::testing::Test {
protected:
    Transactions()
        : temp({cardTable(), movementTable()}), stok(temp.database(), "stok.DB", "stok"),
          hrkt(temp.database(), "s_hrkt.DB", "s_hrkt")
    {
        stok.setIndexName("i_kodu");
        stok.open();
        hrkt.open();
        addRow(stok, {{"KODU", "A"}});
    }
    int rows(const char* table)
    {
        db::Table check(temp.database(), table, "check");
        check.open();
        return check.recordCount();
    }
    testsupport::TempDatabase temp;
    db::Table stok;
    db::Table hrkt;
};

TEST_F(Transactions, RollbackLeavesNothingAndViewsOnValidRecords)
{
    try {
        db::Transaction transaction(temp.database());
        addRow(stok, {{"KODU", "B"}});
        addRow(hrkt, {{"MIKTAR", 1}});
        hrkt.insert();
        hrkt.fieldByName("MIKTAR").setAsFloat(2);
        throw std::runtime_error("failure in the middle of a document");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(rows("stok"), 1);
    EXPECT_EQ(rows("s_hrkt"), 0);
    EXPECT_EQ(stok.state(), db::DataSetState::Browse);
    EXPECT_EQ(stok.fieldByName("KODU").asString(), "A") << "the rolled-back row is gone from the view";
    EXPECT_EQ(stok.recordCount(), 1);
    EXPECT_EQ(hrkt.state(), db::DataSetState::Browse) << "an insert begun inside is dropped";
    EXPECT_TRUE(hrkt.isEmpty());
    EXPECT_EQ(walk(stok, "KODU"), (QStringList{"A"}));
}

TEST_F(Transactions, AnEditBegunBeforeTheTransactionSurvivesItsRollback)
{
    stok.edit();
    stok.fieldByName("ADI").setAsString("pending");
    {
        db::Transaction transaction(temp.database());
        addRow(hrkt, {{"MIKTAR", 1}});
    }
    EXPECT_EQ(stok.state(), db::DataSetState::Edit);
    stok.post();
    EXPECT_EQ(stok.fieldByName("ADI").asString(), "pending");
    EXPECT_EQ(rows("s_hrkt"), 0);
}

TEST_F(Transactions, InnerLevelsAreSavepoints)
{
    {
        db::Transaction outer(temp.database());
        addRow(stok, {{"KODU", "B"}});
        {
            db::Transaction inner(temp.database());
            EXPECT_EQ(inner.level(), 2);
            addRow(stok, {{"KODU", "C"}});
        }
        EXPECT_EQ(stok.recordCount(), 2) << "the inner level is undone";
        {
            db::Transaction inner(temp.database());
            addRow(stok, {{"KODU", "D"}});
            inner.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(walk(stok, "KODU"), (QStringList{"A", "B", "D"}));
    EXPECT_EQ(rows("stok"), 3);
}

// A statement that rewrites more pages than a savepoint's journal keeps in memory moves its journal
// to disk and still succeeds (it used to fail with "database or disk is full" once the journal
// passed the in-memory size), both at the outer level and inside a savepoint.
TEST_F(Transactions, AStatementWhoseJournalOutgrowsMemoryIsStored)
{
    const long long spillsBefore = db::detail::subJournalSpills();
    db::Transaction outer(temp.database());
    db::Query fill(temp.database(),
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 120000) "
                   "INSERT INTO s_hrkt (STOKNO, MIKTAR, DEPONO, ACIKLAMA) "
                   "SELECT i % 100, i, 'Depo ' || (i % 7), 'Hareket açıklaması ' || i FROM n");
    fill.exec();
    db::Query rewrite(temp.database(), "UPDATE s_hrkt SET ACIKLAMA = ACIKLAMA || '.', MIKTAR = MIKTAR + 1");
    EXPECT_NO_THROW(rewrite.exec());
    {
        db::Transaction inner(temp.database());
        EXPECT_NO_THROW(rewrite.exec());
        inner.commit();
    }
    outer.commit();
    db::Query sum(temp.database(), "SELECT COUNT(*), TOTAL(MIKTAR) FROM s_hrkt WHERE ACIKLAMA LIKE '%..'");
    sum.open();
    EXPECT_EQ(sum.field(0).asFloat(), 120000);
    EXPECT_EQ(sum.field(1).asFloat(), 120000.0 * 120001 / 2 + 2 * 120000);
    EXPECT_GT(db::detail::subJournalSpills(), spillsBefore) << "the journals went to disk";
}

// Posts with their rules in one transaction keep each post's savepoint journal in memory, also a
// post whose rules rewrite a few hundred kilobytes: once one journal of a transaction went to disk,
// every page of every later post in it was written to a temporary file.
TEST_F(Transactions, PostsInOneTransactionKeepTheirJournalsInMemory)
{
    db::Query(temp.database(),
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
              "INSERT INTO stok (KODU, ADI, FIYAT) SELECT 'K' || i, 'Kart adı ' || i, 0 FROM n")
        .exec();
    hrkt.afterPost = [&](db::Table& t) {
        if (t.fieldByName("MIKTAR").asFloat() == 1) // the first post's rules touch every card
            db::Query(temp.database(), "UPDATE stok SET FIYAT = FIYAT + 1 WHERE KODU <> 'A'").exec();
        stok.locate("KODU", {"A"});
        stok.edit();
        stok.fieldByName("FIYAT").setAsFloat(stok.fieldByName("FIYAT").asFloat() + t.fieldByName("MIKTAR").asFloat());
        stok.post();
    };
    const long long spillsBefore = db::detail::subJournalSpills();
    db::Transaction outer(temp.database());
    for (int i = 1; i <= 300; ++i) {
        hrkt.insert();
        hrkt.fieldByName("MIKTAR").setAsFloat(i);
        hrkt.fieldByName("DEPONO").setAsString(QStringLiteral("Depo %1").arg(i % 13));
        hrkt.post();
    }
    outer.commit();
    EXPECT_EQ(db::detail::subJournalSpills(), spillsBefore);
    EXPECT_EQ(rows("s_hrkt"), 300);
    EXPECT_EQ(stok.lookup("KODU", {"A"}, "FIYAT").toDouble(), 300.0 * 301 / 2);
    EXPECT_EQ(stok.lookup("KODU", {"K20000"}, "FIYAT").toDouble(), 1.0);
}

TEST_F(Transactions, EditInsideATransactionStartsFromTheStoredRow)
{
    db::Transaction transaction(temp.database());
    db::Table other(temp.database(), "stok", "stok_2");
    other.open();
    ASSERT_TRUE(other.locate("KODU", {"A"}));
    stok.first();
    stok.edit();
    stok.fieldByName("FIYAT").setAsFloat(5);
    stok.post();
    other.edit();
    EXPECT_EQ(other.fieldByName("FIYAT").asFloat(), 5.0) << "written through another view meanwhile";
    other.fieldByName("ADI").setAsString("B view");
    other.post();
    stok.edit();
    EXPECT_EQ(stok.fieldByName("ADI").asString(), "B view");
    EXPECT_EQ(stok.fieldByName("FIYAT").asFloat(), 5.0);
    stok.cancel();
    transaction.commit();
}

TEST_F(Transactions, CommitOrderIsChecked)
{
    db::Transaction outer(temp.database());
    db::Transaction inner(temp.database());
    EXPECT_THROW(outer.commit(), db::Error);
    inner.commit();
    outer.commit();
    EXPECT_THROW(outer.commit(), db::Error);
}

TEST_F(Transactions, WritesOutsideATransactionAreStoredWhenTheyReturn)
{
    addRow(hrkt, {{"MIKTAR", 3}});
    // Another connection to the same file (as another workstation would have) sees the row.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(temp.database().filePath().toUtf8().constData(), &other, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT MIKTAR FROM s_hrkt", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_double(statement, 0), 3.0);
    sqlite3_finalize(statement);
    sqlite3_close(other);
}

// A post, the checks before it and what its after-post rules write (balances, totals, counters)
// are one level: a failure anywhere stores none of it and leaves the record in edit as it was.
TEST_F(Transactions, APostAndItsRulesAreStoredTogetherOrNotAtAll)
{
    int failAt = 0; // 1: before the write, 2: after it
    hrkt.beforePost = [&](db::Table&) {
        addRow(stok, {{"KODU", "COUNTER"}}); // a rule that writes another table first
        if (failAt == 1)
            throw std::runtime_error("refused");
    };
    hrkt.afterPost = [&](db::Table&) {
        stok.locate("KODU", {"A"});
        stok.edit();
        stok.fieldByName("FIYAT").setAsFloat(stok.fieldByName("FIYAT").asFloat() + 1);
        stok.post();
        if (failAt == 2)
            throw std::runtime_error("recompute failed");
    };
    for (int stage : {1, 2}) {
        SCOPED_TRACE(stage);
        failAt = stage;
        hrkt.insert();
        hrkt.fieldByName("MIKTAR").setAsFloat(7);
        hrkt.fieldByName("DEPONO").setAsString("D1");
        hrkt.fieldByName("ACIKLAMA").setAsString("typed, then cleared");
        hrkt.fieldByName("ACIKLAMA").setAsString("");
        EXPECT_THROW(hrkt.post(), std::runtime_error);
        EXPECT_EQ(rows("s_hrkt"), 0);
        EXPECT_EQ(rows("stok"), 1) << "the counter row went with the post";
        EXPECT_EQ(stok.lookup("KODU", {"A"}, "FIYAT").toDouble(), 0.0);
        EXPECT_EQ(hrkt.state(), db::DataSetState::Insert) << "the typed record stays for another try";
        EXPECT_EQ(hrkt.fieldByName("MIKTAR").asFloat(), 7.0);
        EXPECT_EQ(hrkt.fieldByName("DEPONO").asString(), "D1");
        EXPECT_TRUE(hrkt.fieldByName("ACIKLAMA").isNull()) << "a cleared field stays blank";
        EXPECT_TRUE(hrkt.fieldByName("STOKNO").isNull()) << "a field never typed stays blank";
        hrkt.cancel();
    }

    // An edit whose after-post fails keeps its new values in the buffer and the stored row as it was.
    failAt = 0;
    addRow(hrkt, {{"MIKTAR", 1}});
    failAt = 2;
    hrkt.edit();
    hrkt.fieldByName("MIKTAR").setAsFloat(5);
    EXPECT_THROW(hrkt.post(), std::runtime_error);
    EXPECT_EQ(hrkt.state(), db::DataSetState::Edit);
    EXPECT_EQ(hrkt.fieldByName("MIKTAR").asFloat(), 5.0);
    EXPECT_EQ(hrkt.fieldByName("MIKTAR").oldValue().toDouble(), 1.0);
    failAt = 0;
    hrkt.post();
    EXPECT_EQ(rows("s_hrkt"), 1);
    EXPECT_EQ(hrkt.fieldByName("MIKTAR").asFloat(), 5.0);
    EXPECT_EQ(stok.lookup("KODU", {"A"}, "FIYAT").toDouble(), 2.0) << "the first post and this one";
}

TEST_F(Transactions, ADeleteAndItsRulesAreStoredTogetherOrNotAtAll)
{
    addRow(hrkt, {{"MIKTAR", 1}});
    hrkt.afterDelete = [&](db::Table&) {
        addRow(stok, {{"KODU", "B"}});
        throw std::runtime_error("recompute failed");
    };
    EXPECT_THROW(hrkt.remove(), std::runtime_error);
    EXPECT_EQ(rows("s_hrkt"), 1);
    EXPECT_EQ(rows("stok"), 1);
    EXPECT_EQ(hrkt.recordCount(), 1);
    EXPECT_EQ(hrkt.fieldByName("MIKTAR").asFloat(), 1.0) << "the view stands on the row again";
}

// A refused post (db::Abort before the write) stores no row, keeps what the rule wrote on purpose
// before refusing (a number it handed out), and leaves the other views and their pending edits alone.
TEST_F(Transactions, ARefusedPostKeepsTheRulesOwnWritesAndLeavesOtherViewsAlone)
{
    addRow(stok, {{"KODU", "B"}});
    stok.locate("KODU", {"B"});
    stok.edit();
    stok.fieldByName("ADI").setAsString("pending");
    db::Table numbers(temp.database(), "stok.DB", "numbers");
    numbers.open();
    hrkt.beforePost = [&](db::Table&) {
        addRow(numbers, {{"KODU", "NO-1"}});
        db::abort();
    };
    hrkt.insert();
    EXPECT_THROW(hrkt.post(), db::Abort);
    EXPECT_EQ(rows("s_hrkt"), 0);
    EXPECT_EQ(numbers.lookup("KODU", {"NO-1"}, "KODU").toString(), "NO-1");
    EXPECT_EQ(hrkt.state(), db::DataSetState::Insert);
    EXPECT_EQ(stok.state(), db::DataSetState::Edit);
    EXPECT_EQ(stok.fieldByName("KODU").asString(), "B");
    EXPECT_EQ(stok.fieldByName("ADI").asString(), "pending");
    stok.post();
    EXPECT_EQ(stok.lookup("KODU", {"B"}, "ADI").toString(), "pending");
}

// A post inside another post's rules shares the outer post's level (no savepoint of its own). Its
// failure rolls the outer post back whole: table contents and the views as they were, the outer
// record still in insert. Rules that catch a nested failure and carry on open an own level around
// the nested write; a failure swallowed without one makes the outer post fail rather than store half.
TEST_F(Transactions, ANestedPostsFailureRollsTheOuterPostBackWhole)
{
    enum class Catch { No, InOwnLevel, Swallowed };
    struct Case {
        Catch caught;
        bool outerStored;
    };
    addRow(hrkt, {{"MIKTAR", 1}});
    for (const Case c : {Case{Catch::No, false}, Case{Catch::InOwnLevel, true}, Case{Catch::Swallowed, false}}) {
        SCOPED_TRACE(int(c.caught));
        stok.afterPost = [](db::Table&) { throw std::runtime_error("card totals failed"); };
        hrkt.afterPost = [&](db::Table&) {
            addRow(stok, {{"KODU", "COUNTER"}}); // the nested post fails after its write
        };
        if (c.caught != Catch::No)
            hrkt.afterPost = [&](db::Table&) {
                try {
                    std::optional<db::Transaction> own;
                    if (c.caught == Catch::InOwnLevel)
                        own.emplace(temp.database());
                    addRow(stok, {{"KODU", "COUNTER"}});
                } catch (const std::runtime_error&) {
                    if (stok.isEditing())
                        stok.cancel();
                }
            };
        ASSERT_TRUE(stok.locate("KODU", {"A"}));
        hrkt.insert();
        hrkt.fieldByName("MIKTAR").setAsFloat(7);
        if (c.outerStored) {
            hrkt.post();
            EXPECT_EQ(rows("s_hrkt"), 2);
            EXPECT_EQ(hrkt.state(), db::DataSetState::Browse);
            hrkt.remove();
        } else {
            EXPECT_ANY_THROW(hrkt.post());
            EXPECT_EQ(rows("s_hrkt"), 1);
            EXPECT_EQ(hrkt.state(), db::DataSetState::Insert) << "the typed record stays for another try";
            EXPECT_EQ(hrkt.fieldByName("MIKTAR").asFloat(), 7.0);
            hrkt.cancel();
        }
        EXPECT_EQ(rows("stok"), 1) << "the nested row is never stored";
        EXPECT_EQ(stok.state(), db::DataSetState::Browse);
        EXPECT_EQ(stok.recordCount(), 1);
        EXPECT_EQ(walk(stok, "KODU"), (QStringList{"A"}));
        EXPECT_EQ(walk(hrkt, "MIKTAR"), (QStringList{"1"}));
        stok.afterPost = nullptr;
        hrkt.afterPost = nullptr;
    }
}

// A stamp taken inside a transaction stays current until the table is written by any way of the
// store, a rollback changes rows, or the transaction ends; writes of other tables leave it alone.
TEST_F(Transactions, AReadStampMovesWithEveryWriteOfItsTable)
{
    const db::Database& database = temp.database();
    EXPECT_FALSE(db::ReadStamp::of(database, "stok").isCurrent(database)) << "outside a transaction";

    struct Case {
        const char* name;
        std::function<void()> write;
        bool moves;
    };
    const Case cases[] = {
        {"a view's post",
         [&] {
             addRow(stok, {{"KODU", "V"}});
         },
         true},
        {"a query", [&] { db::Query(database, "UPDATE stok SET ADI = 'q'").exec(); }, true},
        {"a statement", [&] { db::runStatement(database, "UPDATE stok SET ADI = ? WHERE KODU = 'A'", {"s"}); }, true},
        {"a statement that changes nothing", [&] { db::runStatement(database, "DELETE FROM stok WHERE 0", {}); },
         false},
        {"another table's post",
         [&] {
             addRow(hrkt, {{"MIKTAR", 1}});
         },
         false},
        {"a rolled back savepoint that wrote",
         [&] {
             db::Transaction inner(database, db::Transaction::Kind::Own);
             addRow(hrkt, {{"MIKTAR", 2}});
             inner.rollback();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::Transaction transaction(database);
        const db::ReadStamp stamp = db::ReadStamp::of(database, "STOK");
        EXPECT_TRUE(stamp.isCurrent(database));
        c.write();
        EXPECT_EQ(stamp.isCurrent(database), !c.moves);
        transaction.commit();
    }

    // One write of its own is all a reader may have seen since (afterOneWrite); a second is not.
    db::Transaction transaction(database);
    const db::ReadStamp before = db::ReadStamp::of(database, "stok");
    addRow(stok, {{"KODU", "W"}});
    EXPECT_TRUE(before.afterOneWrite().isCurrent(database));
    addRow(stok, {{"KODU", "X"}});
    EXPECT_FALSE(before.afterOneWrite().isCurrent(database));
    const db::ReadStamp last = db::ReadStamp::of(database, "stok");
    transaction.commit();
    db::Transaction next(database);
    EXPECT_FALSE(last.isCurrent(database)) << "rows read in one transaction are not known in the next";
}

// A stamp of ofStored is current outside a transaction too, and from one transaction into the
// next, until the table is written or another connection to the file commits (also just before a
// transaction began: the store is asked inside it); on another folder it is current nowhere.
TEST_F(Transactions, AStoredReadStampHoldsBetweenTransactions)
{
    const db::Database& database = temp.database();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(database.filePath().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    struct Case {
        const char* name;
        std::function<void()> write;
        bool moves;
    };
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"another table's post", [&] { addRow(stok, {{"KODU", "V"}}); }, false},
        {"a read of the table", [&] { db::Query(database, "SELECT COUNT(*) FROM s_hrkt").open(); }, false},
        {"another connection's read",
         [&] { EXPECT_EQ(sqlite3_exec(other, "SELECT COUNT(*) FROM s_hrkt", nullptr, nullptr, nullptr), SQLITE_OK); },
         false},
        {"a view's post", [&] { addRow(hrkt, {{"MIKTAR", 1}}); }, true},
        {"a statement", [&] { db::runStatement(database, "UPDATE s_hrkt SET MIKTAR = ?", {2}); }, true},
        {"a transaction begun", [&] { db::Transaction(database).commit(); }, false},
        {"a transaction that wrote another table",
         [&] {
             db::Transaction transaction(database);
             addRow(stok, {{"KODU", "T"}});
             transaction.commit();
         },
         false},
        {"a transaction rolled back",
         [&] {
             db::Transaction transaction(database);
             addRow(hrkt, {{"MIKTAR", 4}});
             transaction.rollback();
         },
         true},
        {"another connection's commit",
         [&] {
             EXPECT_EQ(sqlite3_exec(other, "UPDATE s_hrkt SET MIKTAR = 3", nullptr, nullptr, nullptr), SQLITE_OK)
                 << sqlite3_errmsg(other);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const db::ReadStamp stamp = db::ReadStamp::ofStored(database, "s_hrkt");
        EXPECT_TRUE(stamp.isCurrent(database));
        c.write();
        EXPECT_EQ(stamp.isCurrent(database), !c.moves);
        EXPECT_EQ(stamp.isCurrent(database), !c.moves) << "asked twice";
    }

    // Carried into a transaction: current there unless another connection committed before it
    // began; a stamp taken inside follows the reader's own one write past the commit.
    for (const bool otherCommits : {false, true}) {
        SCOPED_TRACE(otherCommits ? "another connection committed first" : "nothing came between");
        const db::ReadStamp kept = db::ReadStamp::ofStored(database, "s_hrkt");
        if (otherCommits)
            EXPECT_EQ(sqlite3_exec(other, "UPDATE s_hrkt SET MIKTAR = 5", nullptr, nullptr, nullptr), SQLITE_OK);
        db::Transaction transaction(database);
        EXPECT_EQ(kept.isCurrent(database), !otherCommits);
        EXPECT_EQ(kept.isCurrent(database), !otherCommits) << "asked twice";
        const db::ReadStamp inside = db::ReadStamp::ofStored(database, "s_hrkt");
        addRow(hrkt, {{"MIKTAR", 6}});
        EXPECT_FALSE(inside.isCurrent(database));
        EXPECT_TRUE(inside.afterOneWrite().isCurrent(database));
        transaction.commit();
        EXPECT_TRUE(inside.afterOneWrite().isCurrent(database)) << "its own commit moves nothing";
        EXPECT_EQ(sqlite3_exec(other, "UPDATE s_hrkt SET MIKTAR = 7", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_FALSE(inside.afterOneWrite().isCurrent(database));
    }
    sqlite3_close(other);

    testsupport::TempDatabase otherFolder({cardTable()});
    const db::ReadStamp here = db::ReadStamp::ofStored(database, "s_hrkt");
    EXPECT_FALSE(here.isCurrent(otherFolder.database())) << "a stamp is current only on its own folder";
    EXPECT_TRUE(here.isCurrent(database));
}

// Stamps of one table name in two data folders follow their own folder's writes, whichever was
// taken first.
TEST_F(Transactions, AReadStampFollowsItsOwnFolder)
{
    testsupport::TempDatabase otherFolder({cardTable()});
    const db::Database& database = temp.database();
    const db::Database& other = otherFolder.database();
    db::Table otherStok(other, "stok.DB", "stok");
    otherStok.open();
    db::Transaction transaction(database);
    db::Transaction otherTransaction(other);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const db::ReadStamp here = db::ReadStamp::of(database, "stok");
        const db::ReadStamp there = db::ReadStamp::of(other, "stok");
        addRow(otherStok, {{"KODU", "O"}});
        EXPECT_TRUE(here.isCurrent(database));
        EXPECT_FALSE(there.isCurrent(other));
        EXPECT_FALSE(here.isCurrent(other)) << "a stamp is current only on its own folder";
        const db::ReadStamp thereAgain = db::ReadStamp::of(other, "stok");
        addRow(stok, {{"KODU", "H"}});
        EXPECT_FALSE(here.isCurrent(database));
        EXPECT_TRUE(thereAgain.isCurrent(other));
    }
    otherTransaction.commit();
    transaction.commit();
}

} // namespace
