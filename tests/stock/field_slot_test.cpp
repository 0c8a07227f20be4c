// A field named by a literal, as the rules name their fields: found again by the literal's address
// only while the view still has the field list it was found in.
#include <gtest/gtest.h>

#include <memory>

#include "db/errors.h"
#include "db/query.h"
#include "../support/temp_database.h"

namespace {

qint64 fieldB(const db::DataSet& view)
{
    return view.fieldByName("B").asInteger();
}

TEST(FieldsByLiteral, FollowEachViewsFieldListThroughOtherViewsReopensAndNewViews)
{
    testsupport::TempDatabase temp;
    db::Query first(temp.database(), "SELECT 1 AS A, 2 AS B");
    db::Query second(temp.database(), "SELECT 3 AS B");
    db::Query third(temp.database(), "SELECT 0 AS A, 0 AS C, 4 AS B");
    for (db::Query* q : {&first, &second, &third})
        q->open();
    // Three views take turns with the same literal.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(fieldB(first), 2);
        EXPECT_EQ(fieldB(second), 3);
        EXPECT_EQ(fieldB(third), 4);
    }

    // Opened again with other columns: the name sits elsewhere, or is gone.
    first.setSql("SELECT 5 AS B, 6 AS A");
    first.open();
    EXPECT_EQ(fieldB(first), 5);
    ASSERT_NE(first.findField("A"), nullptr);
    EXPECT_EQ(first.findField("A")->asInteger(), 6);
    first.setSql("SELECT 7 AS C");
    first.open();
    EXPECT_EQ(first.findField("B"), nullptr);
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

TEST(FieldsByLiteral, FindFieldTakesAnyCaseAndAUtf8Name)
{
    testsupport::TempDatabase temp;
    db::Query q(temp.database(), "SELECT 1 AS STOKNO, 2 AS \"ÖLÇÜ\"");
    q.open();
    struct Case {
        const char* name;
        qint64 value; // 0: no such field
    };
    const Case cases[] = {{"STOKNO", 1}, {"stokno", 1}, {"ÖLÇÜ", 2}, {"OLCU", 0}, {"", 0}};
    for (const Case& c : cases) {
        const db::Field* found = q.findField(c.name);
        if (c.value == 0) {
            EXPECT_EQ(found, nullptr) << c.name;
            EXPECT_THROW(q.fieldByName(c.name), db::Error) << c.name;
        } else {
            ASSERT_NE(found, nullptr) << c.name;
            EXPECT_EQ(found->asInteger(), c.value) << c.name;
            EXPECT_EQ(&q.fieldByName(c.name), found) << c.name;
        }
    }
}

} // namespace
