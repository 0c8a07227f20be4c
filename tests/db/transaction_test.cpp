// Transactions: a failure leaves nothing behind and every view on a valid record; savepoints nest.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "db/errors.h"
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

} // namespace
