// The "who asked" token of a recalculation: the first opened owns it and alone runs the totals,
// holding the token while they run; nested ones leave the totals to it; a failing or unfinished
// owner frees the token; a reset forgets the owner; each requester enum has a token of its own.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "core/helpers/recalculation_token.h"

namespace {

enum class Sales { None = 0, Price = 1, Quantity = 2 };
enum class Making { None = 0, Labour = 1 };

using SalesToken = core::RecalculationToken<Sales>;
using MakingToken = core::RecalculationToken<Making>;

TEST(RecalculationToken, OnlyTheOwnerRunsTheTotalsOnceAndHoldsTheTokenMeanwhile)
{
    std::vector<Sales> runs;
    {
        SalesToken owner(Sales::Price);
        EXPECT_TRUE(owner.owns());
        {
            SalesToken nested(Sales::Quantity);
            EXPECT_FALSE(nested.owns());
            nested.finish([&](Sales who) { runs.push_back(who); });
        }
        EXPECT_EQ(SalesToken::current(), Sales::Price);
        owner.finish([&](Sales who) {
            runs.push_back(who);
            EXPECT_EQ(SalesToken::current(), Sales::Price);
            SalesToken setOff(Sales::Quantity); // a rule the totals set off
            EXPECT_FALSE(setOff.owns());
        });
        EXPECT_EQ(SalesToken::current(), Sales::None);
        owner.finish([&](Sales who) { runs.push_back(who); }); // a second finish does nothing
    }
    EXPECT_EQ(runs, std::vector<Sales>{Sales::Price});
    EXPECT_EQ(SalesToken::current(), Sales::None);
}

TEST(RecalculationToken, FailingUnfinishedAndForgottenOwnersLeaveTheTokenFree)
{
    {
        SalesToken owner(Sales::Price);
        EXPECT_THROW(owner.finish([](Sales) { throw std::runtime_error("refused"); }), std::runtime_error);
        EXPECT_EQ(SalesToken::current(), Sales::None);
    }
    {
        SalesToken unfinished(Sales::Quantity);
        EXPECT_EQ(SalesToken::current(), Sales::Quantity);
    }
    EXPECT_EQ(SalesToken::current(), Sales::None);

    bool ran = false;
    SalesToken owner(Sales::Price);
    SalesToken::reset(); // a load of the buffers in between
    SalesToken next(Sales::Quantity);
    EXPECT_TRUE(next.owns());
    owner.finish([&](Sales) { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_EQ(SalesToken::current(), Sales::Quantity); // the new owner keeps it
    next.finish([&](Sales) { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(SalesToken::current(), Sales::None);
}

TEST(RecalculationToken, EachRequesterKindHasItsOwnToken)
{
    SalesToken sales(Sales::Price);
    MakingToken making(Making::Labour);
    EXPECT_TRUE(sales.owns());
    EXPECT_TRUE(making.owns());
    MakingToken::reset();
    EXPECT_EQ(SalesToken::current(), Sales::Price);
    EXPECT_EQ(MakingToken::current(), Making::None);
}

} // namespace
