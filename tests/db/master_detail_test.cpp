// Master/detail through data sources: the detail follows the master, a new detail row takes the
// master's key, the source can be re-pointed and switched off.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "../support/statement_log.h"
#include "db/data_source.h"
#include "db/errors.h"
#include "db/row_walk.h"
#include "db/table.h"
#include "db/transaction.h"
#include "db_test_tables.h"

namespace {

using namespace dbtest;

class MasterDetail : public ::testing::Test {
protected:
    MasterDetail()
        : temp({cardTable(), movementTable()}), stok(temp.database(), "stok.DB", "stok"),
          stok2(temp.database(), "stok.DB", "stok_2"), stokSource(&stok), hrkt(temp.database(), "s_hrkt.DB", "s_hrkt")
    {
        stok.setIndexName("i_kodu");
        stok.open();
        for (const char* code : {"A", "B", "C"})
            addRow(stok, {{"KODU", code}});
        stok2.open();
        hrkt.setIndexName("i_stokno");
        hrkt.setMasterSource(&stokSource);
        hrkt.setMasterFields("AUTO_STOKNO");
        hrkt.open();
    }
    void addMovement(const char* code, double quantity)
    {
        ASSERT_TRUE(stok.locate("KODU", {code}));
        hrkt.insert();
        hrkt.fieldByName("MIKTAR").setAsFloat(quantity);
        hrkt.post();
    }

    testsupport::TempDatabase temp;
    db::Table stok;
    db::Table stok2;
    db::DataSource stokSource;
    db::Table hrkt;
};

TEST_F(MasterDetail, DetailFollowsTheMasterAndInsertsTakeItsKey)
{
    addMovement("A", 1);
    addMovement("A", 2);
    addMovement("B", 3);
    ASSERT_TRUE(stok.locate("KODU", {"A"}));
    EXPECT_EQ(walk(hrkt, "MIKTAR"), (QStringList{"1", "2"}));
    EXPECT_EQ(hrkt.fieldByName("STOKNO").asInteger(), stok.fieldByName("AUTO_STOKNO").asInteger());

    int detailScrolls = 0;
    hrkt.afterScroll = [&](db::Table&) { ++detailScrolls; };
    stok.next();
    EXPECT_EQ(detailScrolls, 1) << "the detail goes to its first row when the master moves";
    EXPECT_EQ(hrkt.recordCount(), 1);
    EXPECT_EQ(hrkt.fieldByName("MIKTAR").asFloat(), 3.0);
    stok.next();
    EXPECT_TRUE(hrkt.isEmpty());
    EXPECT_EQ(hrkt.recordCount(), 0);

    // The master's AfterScroll handler already sees the detail of the new master row.
    int seen = -1;
    stok.afterScroll = [&](db::Table&) { seen = hrkt.recordCount(); };
    stok.first();
    EXPECT_EQ(seen, 2);
}

TEST_F(MasterDetail, MasterMovesPostThePendingDetailRow)
{
    ASSERT_TRUE(stok.locate("KODU", {"A"}));
    hrkt.insert();
    hrkt.fieldByName("MIKTAR").setAsFloat(7);
    stok.next(); // the pending detail row is stored with the key of A
    EXPECT_EQ(hrkt.state(), db::DataSetState::Browse);
    stok.first();
    EXPECT_EQ(walk(hrkt, "MIKTAR"), (QStringList{"7"}));

    // Editing the master posts the detail's pending row first, too.
    hrkt.insert();
    hrkt.fieldByName("MIKTAR").setAsFloat(8);
    stok.edit();
    EXPECT_EQ(hrkt.state(), db::DataSetState::Browse);
    EXPECT_EQ(hrkt.recordCount(), 2);
    stok.cancel();
}

TEST_F(MasterDetail, NewMasterRowShowsAnEmptyDetailUntilPosted)
{
    addMovement("A", 1);
    stok.insert();
    EXPECT_TRUE(hrkt.isEmpty());
    stok.fieldByName("KODU").setAsString("D");
    stok.post();
    EXPECT_TRUE(hrkt.isEmpty());
    hrkt.insert();
    EXPECT_EQ(hrkt.fieldByName("STOKNO").asInteger(), stok.fieldByName("AUTO_STOKNO").asInteger());
    hrkt.fieldByName("MIKTAR").setAsFloat(4);
    hrkt.post();
    EXPECT_EQ(hrkt.recordCount(), 1);
}

TEST_F(MasterDetail, SourceCanBeRepointedAndSwitchedOff)
{
    addMovement("A", 1);
    addMovement("B", 2);
    addMovement("C", 3);
    ASSERT_TRUE(stok.locate("KODU", {"A"}));
    ASSERT_TRUE(stok2.locate("KODU", {"C"}));

    stokSource.setDataSet(&stok2);
    EXPECT_EQ(walk(hrkt, "MIKTAR"), (QStringList{"3"}));
    stok.next();
    EXPECT_EQ(walk(hrkt, "MIKTAR"), (QStringList{"3"})) << "the old master no longer leads";

    stokSource.setEnabled(false);
    EXPECT_EQ(hrkt.recordCount(), 3) << "a disabled source drops the link";
    stokSource.setEnabled(true);
    EXPECT_EQ(hrkt.recordCount(), 1);

    stok2.close();
    EXPECT_EQ(hrkt.recordCount(), 3) << "a closed master drops the link";
}

TEST_F(MasterDetail, DetailFollowsAtItsNextUseWhileTheMasterHasControlsDisabled)
{
    addMovement("A", 1);
    addMovement("B", 2);
    addMovement("B", 2);
    stok.disableControls();
    int detailScrolls = 0;
    hrkt.afterScroll = [&](db::Table&) { ++detailScrolls; };
    double total = 0;
    for (stok.first(); !stok.eof(); stok.next())
        total += hrkt.recordCount();
    stok.enableControls();
    EXPECT_EQ(total, 3.0);
    EXPECT_LE(detailScrolls, 3);
    EXPECT_TRUE(hrkt.isEmpty()) << "after the walk the master stands on C";
}

// A detail with no scroll handler whose master moves while its controls are held takes the new
// link at once and reads its first row only when it is read: an insert stands on its new row and a
// search on the row it finds without any other read of the detail, and whatever reads it next
// (a field, a count, eof) finds it on the first row of the new master, also after a search that
// found nothing, a rollback and the end of the held controls; a delete leaves the row after the
// deleted one to its next use.
TEST_F(MasterDetail, AFollowingDetailReadsOnlyWhatItsInsertsAndSearchesNeed)
{
    addMovement("A", 1);
    addMovement("A", 2);
    addMovement("B", 3);
    addMovement("C", 4);
    const auto detailReads = [](const kvtest::StatementLog& log) {
        qsizetype reads = 0;
        for (const QString& sql : log.statements)
            reads += sql.startsWith(QLatin1String("SELECT")) && sql.contains(QLatin1String("FROM \"s_hrkt\""));
        return reads;
    };
    stok.disableControls();
    {
        kvtest::StatementLog log(temp.database().handle());
        for (const char* code : {"A", "B", "C"}) {
            ASSERT_TRUE(stok.locate("KODU", {code}));
            hrkt.insert();
            hrkt.fieldByName("MIKTAR").setAsFloat(5);
            hrkt.post();
            EXPECT_EQ(hrkt.fieldByName("MIKTAR").asFloat(), 5.0) << code;
            EXPECT_EQ(hrkt.fieldByName("STOKNO").asInteger(), stok.fieldByName("AUTO_STOKNO").asInteger()) << code;
        }
        EXPECT_EQ(detailReads(log), 0) << log.statements.join(QLatin1Char('\n')).toStdString();
    }
    {
        kvtest::StatementLog log(temp.database().handle());
        ASSERT_TRUE(stok.locate("KODU", {"A"}));
        ASSERT_TRUE(hrkt.locate("MIKTAR", {2}));
        EXPECT_EQ(hrkt.fieldByName("MIKTAR").asFloat(), 2.0);
        EXPECT_EQ(detailReads(log), 1) << log.statements.join(QLatin1Char('\n')).toStdString();
    }
    ASSERT_TRUE(stok.locate("KODU", {"B"}));
    EXPECT_EQ(hrkt.fieldByName("MIKTAR").asFloat(), 3.0);
    EXPECT_FALSE(hrkt.bof() && hrkt.eof());
    EXPECT_EQ(hrkt.recordCount(), 2);
    ASSERT_TRUE(stok.locate("KODU", {"C"}));
    EXPECT_FALSE(hrkt.locate("MIKTAR", {99}));
    EXPECT_EQ(hrkt.fieldByName("MIKTAR").asFloat(), 4.0) << "a search that found nothing leaves the first row owed";
    {
        db::Transaction transaction(temp.database());
        ASSERT_TRUE(stok.locate("KODU", {"A"}));
        hrkt.insert();
        hrkt.fieldByName("MIKTAR").setAsFloat(7);
        hrkt.post();
        EXPECT_EQ(hrkt.fieldByName("MIKTAR").asFloat(), 7.0);
        transaction.rollback();
    }
    EXPECT_EQ(walk(hrkt, "MIKTAR"), (QStringList{"1", "2", "5"}));
    // A delete reads the row after the deleted one when the detail is used next, and not at all
    // when the master moves first.
    {
        ASSERT_TRUE(hrkt.locate("MIKTAR", {1}));
        kvtest::StatementLog log(temp.database().handle());
        hrkt.remove();
        EXPECT_EQ(detailReads(log), 0) << log.statements.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(hrkt.fieldByName("MIKTAR").asFloat(), 2.0) << "the row after the deleted one";
    }
    ASSERT_TRUE(hrkt.locate("MIKTAR", {5}));
    hrkt.remove();
    EXPECT_EQ(hrkt.fieldByName("MIKTAR").asFloat(), 2.0) << "after the last row, the new last";
    EXPECT_EQ(hrkt.recordCount(), 1);
    {
        ASSERT_TRUE(hrkt.locate("MIKTAR", {2}));
        kvtest::StatementLog log(temp.database().handle());
        hrkt.remove();
        ASSERT_TRUE(stok.locate("KODU", {"C"}));
        EXPECT_EQ(detailReads(log), 0) << log.statements.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(hrkt.fieldByName("MIKTAR").asFloat(), 4.0);
    }
    ASSERT_TRUE(stok.locate("KODU", {"A"}));
    EXPECT_TRUE(hrkt.isEmpty());
    ASSERT_TRUE(stok.locate("KODU", {"B"}));
    stok.enableControls();
    EXPECT_EQ(hrkt.fieldByName("MIKTAR").asFloat(), 3.0);
    EXPECT_EQ(walk(hrkt, "MIKTAR"), (QStringList{"3", "5"}));
}

// A detail view that owes a re-read (refreshLater, a write beside it) and whose master then moves
// reads its rows once, under the new link: the rows of the new master as stored, also those written
// by a statement meanwhile.
TEST_F(MasterDetail, AMovedMasterTakesThePlaceOfTheDetailsOwedReRead)
{
    addMovement("A", 1);
    addMovement("A", 2);
    addMovement("B", 3);
    ASSERT_TRUE(stok.locate("KODU", {"A"}));
    hrkt.next();
    ASSERT_EQ(hrkt.fieldByName("MIKTAR").asFloat(), 2.0);
    db::runStatement(temp.database(), QStringLiteral("UPDATE s_hrkt SET MIKTAR = MIKTAR * 10"), {});
    hrkt.refreshLater();
    kvtest::StatementLog log(temp.database().handle());
    ASSERT_TRUE(stok.locate("KODU", {"B"}));
    EXPECT_EQ(log.statements.filter(QStringLiteral("FROM \"s_hrkt\"")).size(), 1)
        << log.statements.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(hrkt.recordCount(), 1);
    EXPECT_EQ(hrkt.fieldByName("MIKTAR").asFloat(), 30.0);
    ASSERT_TRUE(stok.locate("KODU", {"A"}));
    EXPECT_EQ(walk(hrkt, "MIKTAR"), (QStringList{"10", "20"}));
}

TEST_F(MasterDetail, UnknownMasterFieldIsReported)
{
    db::Table detail(temp.database(), "s_hrkt.DB", "s_hrkt_x");
    detail.setIndexName("i_stokno");
    detail.setMasterSource(&stokSource);
    detail.setMasterFields("AUTO_YOK");
    EXPECT_THROW(detail.open(), db::FieldNotFoundError);
}

// A detail linked by a field the master can change (the card's FIYAT holds the movements' STOKNO)
// follows every kind of change of that value, and stays where it is when the value stays.
struct PriceLinked {
    PriceLinked()
        : temp({cardTable(), movementTable()}), stok(temp.database(), "stok.DB", "stok"),
          stok2(temp.database(), "stok.DB", "stok_2"), source(&stok), hrkt(temp.database(), "s_hrkt.DB", "s_hrkt")
    {
        stok.setIndexName("i_kodu");
        stok.open();
        stok2.open();
        hrkt.open();
        for (const auto& [stockNo, quantity] : {std::pair{1, 10}, {1, 11}, {2, 20}, {3, 30}})
            addRow(hrkt, {{"STOKNO", stockNo}, {"MIKTAR", quantity}});
        for (const auto& [code, price] : {std::pair{"A", 1}, {"B", 2}, {"C", 3}})
            addRow(stok, {{"KODU", code}, {"FIYAT", price}});
        hrkt.close();
        hrkt.setIndexName("i_stokno");
        hrkt.setMasterSource(&source);
        hrkt.setMasterFields("FIYAT");
        hrkt.open();
        stok.first(); // A: the movements of stock 1
        hrkt.afterScroll = [this](db::Table&) { ++detailScrolls; };
    }
    void setPrice(db::Table& view, double price)
    {
        view.edit();
        view.fieldByName("FIYAT").setAsFloat(price);
    }

    testsupport::TempDatabase temp;
    db::Table stok;
    db::Table stok2;
    db::DataSource source;
    db::Table hrkt;
    int detailScrolls = 0;
};

TEST(MasterDetailLink, DetailFollowsEachKindOfChangeOfTheLinkedValue)
{
    struct Case {
        const char* change;
        std::function<void(PriceLinked&)> run;
        QStringList quantities; // the detail's rows afterwards
        bool follows;           // whether the detail was moved to its first row
    };
    const std::vector<Case> cases = {
        {"an assignment in edit", [](PriceLinked& f) { f.setPrice(f.stok, 2); }, {"20"}, true},
        {"a post of the new value",
         [](PriceLinked& f) {
             f.setPrice(f.stok, 3);
             f.stok.post();
         },
         {"30"},
         true},
        {"a cancel of the new value",
         [](PriceLinked& f) {
             f.setPrice(f.stok, 2);
             f.stok.cancel();
         },
         {"10", "11"},
         true},
        {"an insert (blank value)", [](PriceLinked& f) { f.stok.insert(); }, {}, true},
        {"a cancelled insert",
         [](PriceLinked& f) {
             f.stok.insert();
             f.stok.cancel();
         },
         {"10", "11"},
         true},
        {"a scroll", [](PriceLinked& f) { f.stok.next(); }, {"20"}, true},
        {"a refresh after another view changed the row",
         [](PriceLinked& f) {
             ASSERT_TRUE(f.stok2.locate("KODU", {"A"}));
             f.setPrice(f.stok2, 3);
             f.stok2.post();
             f.stok.refresh();
         },
         {"30"},
         true},
        {"a rollback of a posted value",
         [](PriceLinked& f) {
             db::Transaction transaction(f.temp.database());
             f.setPrice(f.stok, 2);
             f.stok.post();
             transaction.rollback();
         },
         {"10", "11"},
         true},
        {"a post with controls disabled, followed at the next read",
         [](PriceLinked& f) {
             f.stok.disableControls();
             f.setPrice(f.stok, 2);
             f.stok.post();
             EXPECT_EQ(f.hrkt.fieldByName("MIKTAR").asString(), "20");
             f.stok.enableControls();
         },
         {"20"},
         true},
        {"an edit of another field and its post",
         [](PriceLinked& f) {
             f.stok.edit();
             f.stok.fieldByName("KODU").setAsString("Z");
             f.stok.post();
         },
         {"10", "11"},
         false},
        {"an edit that assigns the same value",
         [](PriceLinked& f) {
             f.setPrice(f.stok, 1);
             f.stok.post();
         },
         {"10", "11"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        PriceLinked f;
        ASSERT_EQ(f.hrkt.recordCount(), 2);
        f.hrkt.next(); // off the first row: a follow shows as a move back to it
        f.detailScrolls = 0;
        c.run(f);
        EXPECT_EQ(f.detailScrolls > 0, c.follows);
        EXPECT_EQ(walk(f.hrkt, "MIKTAR"), c.quantities);
    }
}

// A document saved as one transaction edits its master row and inserts detail rows; when a
// detail's post fails, the rollback drops both edits. The master re-reading must not make the
// detail post its dropped row outside the transaction, and the master stays on its row.
TEST_F(MasterDetail, ARollbackDropsTheDetailsEditBeforeTheMasterReReads)
{
    addMovement("B", 1);
    ASSERT_TRUE(stok.locate("KODU", {"B"}));
    const auto key = stok.fieldByName("AUTO_STOKNO").asInteger();
    int detailPosts = 0;
    try {
        db::Transaction transaction(temp.database());
        stok.edit();
        stok.fieldByName("ADI").setAsString("kaydedilmeyecek");
        hrkt.insert();
        hrkt.fieldByName("MIKTAR").setAsFloat(5);
        hrkt.beforePost = [&](db::Table&) { ++detailPosts; };
        throw std::runtime_error("the detail's movement could not be written");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(detailPosts, 0) << "the dropped detail row is never posted";
    EXPECT_EQ(stok.state(), db::DataSetState::Browse);
    EXPECT_EQ(hrkt.state(), db::DataSetState::Browse);
    EXPECT_FALSE(stok.eof());
    EXPECT_EQ(stok.fieldByName("AUTO_STOKNO").asInteger(), key) << "the master stays on its row";
    EXPECT_EQ(stok.fieldByName("ADI").asString(), QString());
    EXPECT_EQ(walk(hrkt, "MIKTAR"), (QStringList{"1"}));
}

} // namespace
