// Dataset events: the order they fire in, silent Abort from Before handlers, and what moving off
// a record in edit or insert state does.
#include <gtest/gtest.h>

#include <stdexcept>

#include "db/errors.h"
#include "db/table.h"
#include "db_test_tables.h"

namespace {

using namespace dbtest;

// Fills a view's event slots with handlers that note their names in the order they run, and makes
// the one named in abortIn abort. It assigns the slots, so a handler set on them earlier is lost.
// The handlers hold this object's address: a copy of the log would receive nothing.
class EventLog {
public:
    explicit EventLog(db::Table& table)
    {
        // Takes the slot by reference because it assigns to it. The inner handler captures this
        // and name by value, so it stays usable after the constructor, and this helper with it, is
        // gone; name must be a string literal or live as long.
        auto add = [this](std::function<void(db::Table&)>& handler, const char* name) {
            handler = [this, name](db::Table&) {
                // Noted before the abort is thrown, so an aborting handler is itself the last
                // entry of the log.
                events << QString::fromLatin1(name);
                if (abortIn == QLatin1String(name))
                    db::abort();
            };
        };
        add(table.beforeOpen, "BeforeOpen");
        add(table.afterOpen, "AfterOpen");
        add(table.beforeClose, "BeforeClose");
        add(table.afterClose, "AfterClose");
        add(table.beforeInsert, "BeforeInsert");
        add(table.onNewRecord, "OnNewRecord");
        add(table.afterInsert, "AfterInsert");
        add(table.beforeEdit, "BeforeEdit");
        add(table.afterEdit, "AfterEdit");
        add(table.beforePost, "BeforePost");
        add(table.afterPost, "AfterPost");
        add(table.beforeCancel, "BeforeCancel");
        add(table.afterCancel, "AfterCancel");
        add(table.beforeDelete, "BeforeDelete");
        add(table.afterDelete, "AfterDelete");
        add(table.beforeScroll, "BeforeScroll");
        add(table.afterScroll, "AfterScroll");
    }
    QStringList events;
    // Spelled as in the constructor's list. Left unset it equals none of those names, and the log
    // only records. It is read at each event, so it can be set after the log is attached.
    QString abortIn;
};

// Gives each test its own database with two stored cards, A and B, and an open view standing on
// the first. The tests change this view or open others on the same table.
class TableEvents : public ::testing::Test {
protected:
    TableEvents() : temp({cardTable()}), stok(temp.database(), "stok.DB", "stok")
    {
        stok.open();
        addRow(stok, {{"KODU", "A"}, {"ADI", "Elma"}});
        addRow(stok, {{"KODU", "B"}, {"ADI", "Armut"}});
        stok.first();
    }
    // Counts through a view of its own, without a filter, so a record still being edited or
    // inserted in another view is not taken for a stored one.
    int storedRows()
    {
        db::Table check(temp.database(), "stok", "check");
        check.open();
        return check.recordCount();
    }

    // Declared before the view that uses its database: members are built in this order and
    // destroyed in reverse, so the view goes first.
    testsupport::TempDatabase temp;
    db::Table stok;
};

// One operation and the full list of events it must fire. prepare brings the view into the state
// the operation starts from and may be null.
struct EventCase {
    const char* name;
    std::function<void(db::Table&)> prepare; // not logged
    std::function<void(db::Table&)> act;
    QStringList expected;
};

// Each case has a new view, but the table is shared and keeps what earlier cases stored, so their
// order matters: "post an insert" makes three rows of two, "delete" takes one away, and "next"
// still finds a second row to move to.
TEST_F(TableEvents, FireInTheOrderOfTheOldDatasets)
{
    const std::vector<EventCase> cases = {
        {"open",
         [](db::Table& t) { t.close(); },
         [](db::Table& t) { t.open(); },
         {"BeforeOpen", "AfterOpen", "AfterScroll"}},
        {"close", nullptr, [](db::Table& t) { t.close(); }, {"BeforeClose", "AfterClose"}},
        {"insert",
         nullptr,
         [](db::Table& t) { t.insert(); },
         {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}},
        {"post an insert",
         [](db::Table& t) {
             t.insert();
             t.fieldByName("KODU").setAsString("C");
         },
         [](db::Table& t) { t.post(); },
         {"BeforePost", "AfterPost"}},
        {"edit", nullptr, [](db::Table& t) { t.edit(); }, {"BeforeEdit", "AfterEdit"}},
        {"edit while editing", [](db::Table& t) { t.edit(); }, [](db::Table& t) { t.edit(); }, {}},
        {"cancel", [](db::Table& t) { t.edit(); }, [](db::Table& t) { t.cancel(); }, {"BeforeCancel", "AfterCancel"}},
        {"post in browse state", nullptr, [](db::Table& t) { t.post(); }, {}},
        {"delete",
         nullptr,
         [](db::Table& t) { t.remove(); },
         {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}},
        {"delete in insert state cancels",
         [](db::Table& t) { t.insert(); },
         [](db::Table& t) { t.remove(); },
         {"BeforeCancel", "AfterCancel"}},
        {"next", nullptr, [](db::Table& t) { t.next(); }, {"BeforeScroll", "AfterScroll"}},
        {"next at the end",
         [](db::Table& t) {
             // The first next() after last() already runs into the end. The one under test then
             // has nowhere to go, so BeforeScroll fires without an AfterScroll.
             t.last();
             t.next();
         },
         [](db::Table& t) { t.next(); },
         {"BeforeScroll"}},
        {"first", nullptr, [](db::Table& t) { t.first(); }, {"BeforeScroll", "AfterScroll"}},
        {"moving off a modified record posts it",
         [](db::Table& t) {
             // The changed field is what makes the move post; edit() alone would leave nothing to
             // store.
             t.edit();
             t.fieldByName("ADI").setAsString("Ayva");
         },
         [](db::Table& t) { t.next(); },
         {"BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"}},
        {"moving off an unmodified insert cancels it",
         [](db::Table& t) { t.insert(); },
         [](db::Table& t) { t.first(); },
         {"BeforeCancel", "AfterCancel", "BeforeScroll", "AfterScroll"}},
        {"locate found", nullptr, [](db::Table& t) { t.locate("KODU", {"B"}); }, {"BeforeScroll", "AfterScroll"}},
        {"locate not found", nullptr, [](db::Table& t) { t.locate("KODU", {"X"}); }, {"BeforeScroll"}},
        {"edit of an empty view inserts",
         [](db::Table& t) {
             // No row meets this filter, so the view is empty though the table is not, and edit()
             // has no record to work on.
             t.setFilter("KODU='none'");
             t.setFiltered(true);
         },
         [](db::Table& t) { t.edit(); },
         {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        db::Table view(temp.database(), "stok.DB", "view");
        view.open();
        if (c.prepare)
            c.prepare(view);
        // Attached only after prepare, so that the opening, moves and edits that set the case up
        // stay out of the compared list.
        EventLog log(view);
        c.act(view);
        EXPECT_EQ(log.events, c.expected);
    }
}

TEST_F(TableEvents, AbortFromABeforeHandlerStopsTheOperationWithNothingWritten)
{
    // handler names both the event that aborts and the one that must end the log. stateAfter is
    // Browse where the operation had not taken hold, and Insert or Edit where the abort stops a
    // post or cancel and the record stays open.
    struct AbortCase {
        const char* handler;
        std::function<void(db::Table&)> prepare;
        std::function<void(db::Table&)> act;
        db::DataSetState stateAfter;
    };
    const std::vector<AbortCase> cases = {
        {"BeforeInsert", nullptr, [](db::Table& t) { t.insert(); }, db::DataSetState::Browse},
        {"BeforePost",
         [](db::Table& t) {
             // "N" marks what was typed: no stored card has that code, so finding it later would
             // mean that the aborted operation had written.
             t.insert();
             t.fieldByName("KODU").setAsString("N");
         },
         [](db::Table& t) { t.post(); }, db::DataSetState::Insert},
        {"BeforePost",
         [](db::Table& t) {
             t.edit();
             t.fieldByName("KODU").setAsString("N");
         },
         [](db::Table& t) { t.post(); }, db::DataSetState::Edit},
        {"BeforeEdit", nullptr, [](db::Table& t) { t.edit(); }, db::DataSetState::Browse},
        {"BeforeDelete", nullptr, [](db::Table& t) { t.remove(); }, db::DataSetState::Browse},
        {"BeforeCancel",
         [](db::Table& t) {
             t.edit();
             t.fieldByName("KODU").setAsString("N");
         },
         [](db::Table& t) { t.cancel(); }, db::DataSetState::Edit},
        {"BeforeScroll", nullptr, [](db::Table& t) { t.next(); }, db::DataSetState::Browse},
        {"OnNewRecord", nullptr, [](db::Table& t) { t.insert(); }, db::DataSetState::Browse},
    };
    for (const AbortCase& c : cases) {
        SCOPED_TRACE(c.handler);
        db::Table view(temp.database(), "stok.DB", "view");
        // In code order the view opens on A, which the cursor check at the end of the loop relies
        // on.
        view.setIndexName("i_kodu");
        view.open();
        if (c.prepare)
            c.prepare(view);
        EventLog log(view);
        log.abortIn = QString::fromLatin1(c.handler);
        // The abort is silent only in meaning: it reaches the caller as an exception of type
        // db::Abort.
        EXPECT_THROW(c.act(view), db::Abort);
        EXPECT_EQ(view.state(), c.stateAfter);
        EXPECT_EQ(log.events.last(), QString::fromLatin1(c.handler)) << "nothing runs after the aborting handler";
        EXPECT_EQ(storedRows(), 2);
        db::Table check(temp.database(), "stok", "check");
        check.open();
        EXPECT_FALSE(check.locate("KODU", {"N"}));
        // In Insert or Edit the current record still holds the typed "N", so only a view back in
        // Browse can show that it stands on A. The OnNewRecord case comes here too: its abort
        // comes after BeforeInsert and BeforeScroll, yet the insert is undone.
        if (view.state() == db::DataSetState::Browse) {
            EXPECT_EQ(view.fieldByName("KODU").asString(), "A") << "the cursor did not move";
        }
    }
}

TEST_F(TableEvents, BeforeOpenAbortLeavesTheViewClosed)
{
    db::Table view(temp.database(), "stok.DB", "view");
    // A single slot is enough here, so no log is attached. The exception leaves open() before the
    // view becomes active.
    view.beforeOpen = [](db::Table&) { db::abort(); };
    EXPECT_THROW(view.open(), db::Abort);
    EXPECT_FALSE(view.isActive());
}

TEST_F(TableEvents, MovingOffRecordsPostsModifiedAndCancelsUntouched)
{
    // Code order makes B the row after A and puts the later C last, as the moves below expect.
    stok.setIndexName("i_kodu");
    // An edit that changed a field is stored by the move.
    stok.first();
    stok.edit();
    stok.fieldByName("ADI").setAsString("Ayva");
    stok.next();
    EXPECT_EQ(stok.state(), db::DataSetState::Browse);
    EXPECT_EQ(stok.fieldByName("KODU").asString(), "B");
    // An insert the user never touched is dropped; assignments in OnNewRecord do not count.
    stok.onNewRecord = [](db::Table& t) { t.fieldByName("AKTIF").setAsBoolean(true); };
    stok.insert();
    // The move finds a new record with only AKTIF set by its handler, cancels it and leaves the
    // count at two.
    stok.first();
    EXPECT_EQ(stok.recordCount(), 2);
    // An insert with a value set (AfterInsert defaults count as changes) is stored.
    stok.afterInsert = [](db::Table& t) { t.fieldByName("FIYAT").setAsFloat(1); };
    stok.insert();
    stok.fieldByName("KODU").setAsString("C");
    // Moving posts the new record first, so last() already counts C and lands on it. AKTIF is true
    // in it because the OnNewRecord handler set above is still in place.
    stok.last();
    EXPECT_EQ(stok.recordCount(), 3);
    EXPECT_EQ(stok.fieldByName("KODU").asString(), "C");
    EXPECT_TRUE(stok.fieldByName("AKTIF").asBoolean());

    // A second view reads the table itself, which shows that the move stored the edit and did not
    // just keep it in the first view.
    db::Table check(temp.database(), "stok", "check");
    check.open();
    ASSERT_TRUE(check.locate("KODU", {"A"}));
    EXPECT_EQ(check.fieldByName("ADI").asString(), "Ayva");
}

TEST_F(TableEvents, CancelRestoresTheOldValues)
{
    stok.edit();
    stok.fieldByName("ADI").setAsString("Kiraz");
    // While the edit is open the field gives both values: the typed one as its value, the stored
    // one as its old value.
    EXPECT_EQ(stok.fieldByName("ADI").oldValue().toString(), "Elma");
    stok.cancel();
    EXPECT_EQ(stok.fieldByName("ADI").asString(), "Elma");
    db::Table check(temp.database(), "stok", "check");
    check.open();
    ASSERT_TRUE(check.locate("KODU", {"A"}));
    EXPECT_EQ(check.fieldByName("ADI").asString(), "Elma");
}

TEST_F(TableEvents, DeleteStandsOnTheFollowingRecordElseTheNewLast)
{
    // With C added, B has a row after it. The deletes then run through the cases in turn: B gives
    // way to C, C has no follower and gives way to A, and A leaves the view empty.
    addRow(stok, {{"KODU", "C"}});
    stok.setIndexName("i_kodu");
    ASSERT_TRUE(stok.locate("KODU", {"B"}));
    stok.remove();
    EXPECT_EQ(stok.fieldByName("KODU").asString(), "C");
    stok.remove();
    EXPECT_EQ(stok.fieldByName("KODU").asString(), "A");
    // Standing on the new last row after a delete is not the same as having moved past the end.
    EXPECT_FALSE(stok.eof());
    stok.remove();
    EXPECT_TRUE(stok.isEmpty());
    EXPECT_TRUE(stok.eof());
    EXPECT_TRUE(stok.bof());
    // An empty view has no record to delete, and this is an error rather than a call without
    // effect.
    EXPECT_THROW(stok.remove(), db::Error);
}

// A post with a continuation: the continuation runs after AfterPost in the post's level; when it
// fails the write is rolled back and the record is in edit with what was typed; it does not run
// when BeforePost ended the edit.
TEST_F(TableEvents, APostsContinuationSharesItsLevelAndItsFailureKeepsTheEdit)
{
    const struct {
        const char* what;
        bool startInsert;
        bool continuationFails;
        bool beforePostCancels;
    } cases[] = {
        {"an edit whose continuation fails", false, true, false},
        {"an insert whose continuation fails", true, true, false},
        {"a post its BeforePost cancels", false, false, true},
        {"an edit whose continuation succeeds", false, false, false}, // last: it stores "N"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db::Table view(temp.database(), "stok.DB", "view");
        view.setIndexName("i_kodu");
        view.open();
        QStringList events;
        view.beforePost = [&](db::Table& t) {
            // Cancelling inside the handler ends the edit, so post() returns without an exception,
            // having written nothing and run neither AfterPost nor the continuation.
            if (c.beforePostCancels)
                t.cancel();
        };
        view.afterPost = [&](db::Table&) { events << "AfterPost"; };
        if (c.startInsert)
            view.insert();
        else
            view.edit();
        view.fieldByName("KODU").setAsString("N");
        // Looks through another view while the post is still under way, so it sees the written row
        // before a failure takes it back.
        const auto then = [&] {
            events << "then";
            db::Table check(temp.database(), "stok", "check");
            check.open();
            EXPECT_TRUE(check.locate("KODU", {"N"})) << "the row is written when the continuation runs";
            if (c.continuationFails)
                throw std::runtime_error("kaydedilemedi");
        };
        if (c.continuationFails)
            EXPECT_THROW(view.post(then), std::runtime_error);
        else
            view.post(then);
        const bool written = !c.continuationFails && !c.beforePostCancels;
        // A failing continuation gives the same two entries as a successful one: AfterPost has
        // already run and "then" is noted before the throw. Only the write is undone.
        EXPECT_EQ(events, c.beforePostCancels ? QStringList{} : (QStringList{"AfterPost", "then"}));
        db::Table check(temp.database(), "stok", "check");
        check.open();
        EXPECT_EQ(check.locate("KODU", {"N"}), written);
        // Two in every case: a failed insert is rolled back, and the successful case edits A into
        // N without adding a row.
        EXPECT_EQ(storedRows(), 2);
        if (c.continuationFails) {
            // The view returns to the state it was in before the post, so an insert stays an
            // insert and can be posted again or cancelled.
            EXPECT_EQ(view.state(), c.startInsert ? db::DataSetState::Insert : db::DataSetState::Edit);
            EXPECT_EQ(view.fieldByName("KODU").asString(), "N") << "what was typed stays";
            view.cancel();
        } else {
            EXPECT_EQ(view.state(), db::DataSetState::Browse);
        }
    }
}

TEST_F(TableEvents, AfterCancelRunsWhenTheBeforeCancelHandlerDeletesTheRow)
{
    // A balance row cancelled without content is deleted by its BeforeCancel handler.
    QStringList events;
    // The handler removes the row while its edit is being cancelled. The expected list has
    // BeforeCancel once, so the delete must not start a second cancel, and the outer one must
    // still finish with AfterCancel.
    stok.beforeCancel = [&](db::Table& t) {
        events << "BeforeCancel";
        t.remove();
    };
    stok.afterCancel = [&](db::Table&) { events << "AfterCancel"; };
    stok.edit();
    stok.cancel();
    EXPECT_EQ(events, (QStringList{"BeforeCancel", "AfterCancel"}));
    EXPECT_EQ(stok.state(), db::DataSetState::Browse);
    EXPECT_EQ(stok.recordCount(), 1);
}

} // namespace

// A new record's defaults stand in it before its handlers run, typed as their columns, with no
// change handler run for them; they count as no change of the user's, and are stored with the row.
TEST_F(TableEvents, NewRecordDefaultsStandBeforeTheHandlersAndRunNoChangeHandler)
{
    stok.close();
    // Given while the view is closed: the fields take their columns' types when it opens.
    stok.setNewRecordDefaults({{"AKTIF", true}, {"FIYAT", 5}, {"ADI", QStringLiteral("Yeni Ürün")}});
    stok.open();
    int changes = 0;
    // Attached after opening and before the insert, so a default assigned through the field's
    // normal setter would be counted.
    stok.fieldByName("FIYAT").onChange = [&changes](db::Field&) { ++changes; };
    QVariant seen;
    // Keeps the value as it stands when the handler runs; reading it after insert() would not show
    // that the default was there in time.
    stok.afterInsert = [&seen](db::Table& t) { seen = t.fieldByName("FIYAT").value(); };
    stok.insert();
    // The default was given as the integer 5; the FIYAT column makes it a double.
    EXPECT_EQ(seen.typeId(), QMetaType::Double);
    EXPECT_EQ(seen.toDouble(), 5.0);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(stok.fieldByName("AKTIF").asBoolean());
    EXPECT_EQ(stok.fieldByName("ADI").asString(), QStringLiteral("Yeni Ürün"));
    // Untouched otherwise, the new record is dropped by a move, as one with only its OnNewRecord values.
    stok.first();
    EXPECT_EQ(storedRows(), 2);

    // The same defaults serve a second insert. This time a typed code makes the record the user's,
    // so it is stored, and the defaults with it.
    stok.insert();
    stok.fieldByName("KODU").setAsString("C");
    stok.post();
    db::Table check(temp.database(), "stok", "check");
    check.open();
    ASSERT_TRUE(check.locate("KODU", {"C"}));
    EXPECT_EQ(check.fieldByName("FIYAT").asFloat(), 5.0);
    EXPECT_TRUE(check.fieldByName("AKTIF").asBoolean());
    EXPECT_EQ(check.fieldByName("ADI").asString(), QStringLiteral("Yeni Ürün"));
}
