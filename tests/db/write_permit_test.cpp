// A write the program makes for the user carries its permission: a view's checks read the permit
// held on that view for that operation, for the scope that holds it; a delete says itself whether
// its rules may ask the user.
#include <gtest/gtest.h>

#include <stdexcept>

#include "db/errors.h"
#include "db/table.h"
#include "db/write_permit.h"
#include "db_test_tables.h"

namespace {

using namespace dbtest;

// A view whose checks refuse every insert, edit and delete the program holds no permit for, as
// the program's rules refuse a write the user has no right of.
class WritePermits : public ::testing::Test {
protected:
    WritePermits() : temp({cardTable()}), stok(temp.database(), "stok.DB", "stok"), other(temp.database(), "stok", "o")
    {
        stok.open();
        other.open();
        addRow(stok, {{"KODU", "A"}, {"ADI", "Elma"}});
        addRow(stok, {{"KODU", "B"}, {"ADI", "Armut"}});
        stok.first();
        other.refresh();
        guard(stok);
        guard(other);
    }

    static void guard(db::Table& view)
    {
        view.beforeInsert = [](db::Table& t) { refuseUnless(t, db::Write::Insert); };
        view.beforeEdit = [](db::Table& t) { refuseUnless(t, db::Write::Edit); };
        view.beforeDelete = [](db::Table& t) { refuseUnless(t, db::Write::Delete); };
    }
    static void refuseUnless(const db::Table& t, db::Write operation)
    {
        if (!t.permits(operation))
            throw db::Error(QStringLiteral("refused"));
    }

    // Each operation, left as it was found (a refused one leaves the view browsing).
    static void insert(db::Table& t)
    {
        t.insert();
        t.cancel();
    }
    static void edit(db::Table& t)
    {
        t.edit();
        t.cancel();
    }
    static void remove(db::Table& t)
    {
        t.remove();
    }
    int storedRows()
    {
        db::Table check(temp.database(), "stok", "check");
        check.open();
        return check.recordCount();
    }

    testsupport::TempDatabase temp;
    db::Table stok;
    db::Table other; // a second view of the same table
};

TEST_F(WritePermits, AProgramWriteWithoutItsPermitIsRefused)
{
    using Write = db::Write;
    const struct Case {
        const char* what;
        void (*operation)(db::Table&);
        Write asked;
    } cases[] = {{"insert", insert, Write::Insert}, {"edit", edit, Write::Edit}, {"delete", remove, Write::Delete}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(c.operation(stok), db::Error) << "no permit";
        for (Write held : {Write::Insert, Write::Edit, Write::Delete}) {
            if (held == c.asked)
                continue;
            db::WritePermit wrong(stok, held);
            EXPECT_THROW(c.operation(stok), db::Error) << "a permit of another operation";
        }
        {
            db::WritePermit elsewhere(other, c.asked);
            EXPECT_THROW(c.operation(stok), db::Error) << "a permit on another view of the same table";
            EXPECT_FALSE(stok.permits(c.asked));
        }
        EXPECT_EQ(stok.state(), db::DataSetState::Browse);
        EXPECT_EQ(storedRows(), 2);
    }
    // With its permit each goes through; the permit is given back when its scope ends.
    {
        db::WritePermit all(stok, {Write::Insert, Write::Edit, Write::Delete});
        EXPECT_NO_THROW(insert(stok));
        EXPECT_NO_THROW(edit(stok));
        EXPECT_NO_THROW(remove(stok));
    }
    EXPECT_EQ(storedRows(), 1);
    for (Write w : {Write::Insert, Write::Edit, Write::Delete})
        EXPECT_FALSE(stok.permits(w));
    EXPECT_THROW(insert(stok), db::Error);
}

TEST_F(WritePermits, NestedPermitsAndAnEscapingFailureGiveTheirPermissionBack)
{
    {
        db::WritePermit outer(stok, db::Write::Edit);
        {
            // One permit naming an operation twice, and one held inside another, count once each.
            db::WritePermit inner(stok, {db::Write::Edit, db::Write::Edit});
            EXPECT_TRUE(stok.permits(db::Write::Edit));
        }
        EXPECT_TRUE(stok.permits(db::Write::Edit)) << "the outer permit still holds";
        EXPECT_NO_THROW(edit(stok));
    }
    EXPECT_FALSE(stok.permits(db::Write::Edit));

    try {
        db::WritePermit failing(stok, db::Write::Insert);
        throw std::runtime_error("the write failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(stok.permits(db::Write::Insert));
    EXPECT_THROW(insert(stok), db::Error);
}

// "Ask no question" is a parameter of the delete: the delete's rules read it while it runs, and a
// delete that fails leaves the next one asking again.
TEST_F(WritePermits, ADeleteSaysWhetherItsRulesMayAsk)
{
    db::WritePermit mayDelete(stok, db::Write::Delete);
    std::vector<bool> asking;
    bool refuse = false;
    stok.beforeDelete = [&](db::Table& t) {
        asking.push_back(t.deletesAsking());
        if (refuse)
            db::abort();
    };
    EXPECT_TRUE(stok.deletesAsking()) << "outside a delete";
    refuse = true;
    EXPECT_THROW(stok.remove(db::DeleteQuestion::None), db::Abort);
    EXPECT_TRUE(stok.deletesAsking()) << "a refused delete gives its question back";
    refuse = false;
    stok.remove();
    stok.remove(db::DeleteQuestion::None);
    EXPECT_EQ(asking, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(stok.deletesAsking());
    EXPECT_EQ(storedRows(), 0);
}

} // namespace
