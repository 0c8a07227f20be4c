// The rules' field slots: a field found once by name is taken again from its slot only while the
// view still has the field list it was found in.
#include <gtest/gtest.h>

#include <memory>

#include "db/errors.h"
#include "db/query.h"
#include "stock/field_slot.h"
#include "../support/temp_database.h"

namespace {

qint64 fieldB(const db::DataSet& view)
{
    return stock::F<"B">(view).asInteger();
}

TEST(FieldSlots, FollowEachViewsFieldListThroughOtherViewsReopensAndNewViews)
{
    testsupport::TempDatabase temp;
    db::Query first(temp.database(), "SELECT 1 AS A, 2 AS B");
    db::Query second(temp.database(), "SELECT 3 AS B");
    db::Query third(temp.database(), "SELECT 0 AS A, 0 AS C, 4 AS B");
    for (db::Query* q : {&first, &second, &third})
        q->open();
    // Three views take turns with two slots.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(fieldB(first), 2);
        EXPECT_EQ(fieldB(second), 3);
        EXPECT_EQ(fieldB(third), 4);
    }

    // Opened again with other columns: the name sits elsewhere, or is gone.
    first.setSql("SELECT 5 AS B, 6 AS A");
    first.open();
    EXPECT_EQ(fieldB(first), 5);
    EXPECT_EQ(stock::findF<"A">(first)->asInteger(), 6);
    first.setSql("SELECT 7 AS C");
    first.open();
    EXPECT_EQ(stock::findF<"B">(first), nullptr);
    EXPECT_THROW(fieldB(first), db::Error);
    EXPECT_EQ(fieldB(second), 3);

    // A view made where a destroyed one was has fields of its own.
    auto made = std::make_unique<db::Query>(temp.database(), "SELECT 8 AS B");
    made->open();
    EXPECT_EQ(fieldB(*made), 8);
    made.reset();
    made = std::make_unique<db::Query>(temp.database(), "SELECT 0 AS X, 9 AS B");
    made->open();
    EXPECT_EQ(fieldB(*made), 9);
}

} // namespace
