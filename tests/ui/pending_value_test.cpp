/*
 * Checks that a value typed into a control but not yet written reaches its field before the
 * navigator posts or moves and before a screen closes. The control is a stub that counts its
 * writes and can refuse them. It is not handed to the navigator or the screen: constructing it is
 * enough for both to find it.
 */
#include <QLineEdit>
#include <gtest/gtest.h>

#include "../support/qt_print.h"

#include "ui/navigator.h"
#include "ui/pending_value.h"
#include "ui/screen.h"

using B = ui::Navigator::Button;

namespace {

// A control with a typed value; its field may refuse it.
struct TypedValue : ui::PendingValue {
    bool pending = false;
    bool refuse = false;
    int writes = 0;
    bool hasPendingValue() const override { return pending; }
    bool commitValue() override
    {
        // A refusal leaves `pending` set and the count as it was, so the value can be tried again.
        if (refuse)
            return false;
        ++writes;
        pending = false;
        return true;
    }
};

TEST(PendingValues, AreWrittenBeforePostAndMovesButNotBeforeCancel)
{
    TypedValue typed;
    ui::Navigator nav;
    std::vector<std::pair<B, int>> seen; // operation and the writes done before it
    nav.setTarget({[] {
                       ui::Navigator::State s;
                       s.active = true;
                       // Neither end is reported and editing stays on, so Cancel, Post and Next
                       // are all enabled throughout.
                       s.bof = s.eof = false;
                       s.editing = true;
                       s.canModify = true;
                       s.empty = false;
                       return s;
                   },
                   [&](B b) { seen.emplace_back(b, typed.writes); }});

    typed.pending = true;
    nav.trigger(B::Cancel);
    EXPECT_TRUE(typed.pending) << "cancel drops the typed value, it does not write it";
    nav.trigger(B::Post);
    EXPECT_FALSE(typed.pending);
    typed.pending = true;
    nav.trigger(B::Next);
    typed.pending = true;
    typed.refuse = true;
    nav.trigger(B::Post); // refused value: the post does not run
    ASSERT_EQ(seen.size(), 3u);
    // Cancel ran with 0 writes, Post after the first and Next after the second; the refused post
    // added no entry.
    EXPECT_EQ(seen[0], std::make_pair(B::Cancel, 0));
    EXPECT_EQ(seen[1], std::make_pair(B::Post, 1));
    EXPECT_EQ(seen[2], std::make_pair(B::Next, 2));
}

TEST(PendingValues, ARefusedValueKeepsTheScreenOpen)
{
    TypedValue typed;
    typed.pending = true;
    typed.refuse = true;
    ui::Screen screen;
    screen.show();
    // The refused value stops the close; once accepted, it is written exactly once and the screen
    // goes.
    screen.close();
    EXPECT_TRUE(screen.isVisible());
    typed.refuse = false;
    screen.close();
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(typed.writes, 1);
}

} // namespace
