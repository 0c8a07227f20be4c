/*
 * Drives the navigator bar against a fake source of five rows instead of a database. The navigator
 * knows its source through two callbacks, one that reports the state and one that runs an
 * operation, and it enables its actions from the reported state. The tests act through button
 * clicks, trigger() and the screen's keys, then compare the fake's cursor, edit state and list of
 * operations run. A change made to the fake behind the navigator's back needs updateState() before
 * the actions show it.
 */
#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "../support/qt_print.h"
#include <stdexcept>

#include "../support/scripted_messages_scope.h"
#include "ui/navigator.h"
#include "ui/screen.h"

using B = ui::Navigator::Button;

namespace {

// Five rows, a cursor and an edit state, as a data source would have them.
struct FakeRows {
    int rows = 5;
    int at = 0;
    bool editing = false;
    bool canModify = true;
    bool refusePost = false;
    // The operations that reached the source, in order; one that the navigator holds back does not
    // appear here.
    std::vector<B> ran;

    ui::Navigator::Target target()
    {
        // Both callbacks hold `this`, so the object must stay in place and alive while the
        // navigator uses them. The state is worked out anew at each call: with five rows, bof
        // holds at 0 and eof at 4.
        return {[this] {
                    ui::Navigator::State s;
                    s.active = true;
                    s.empty = rows == 0;
                    s.bof = at <= 0;
                    s.eof = at >= rows - 1;
                    s.editing = editing;
                    s.canModify = canModify;
                    return s;
                },
                [this](B b) {
                    // Recorded before the operation runs, so a post that throws is listed too.
                    ran.push_back(b);
                    switch (b) {
                    case B::First: at = 0; break;
                    case B::Prior: at = std::max(0, at - 1); break;
                    case B::Next: at = std::min(rows - 1, at + 1); break;
                    case B::Last: at = rows - 1; break;
                    case B::Insert: editing = true; break;
                    case B::Edit: editing = true; break;
                    case B::Post:
                        // Throws before `editing` is cleared, so a refused post leaves the source
                        // in edit mode.
                        if (refusePost)
                            throw std::runtime_error("Stok Kodu Boş Olamaz");
                        editing = false;
                        break;
                    case B::Cancel: editing = false; break;
                    case B::Delete: --rows; break;
                    }
                }};
    }
};

bool enabled(const ui::Navigator& n, B b)
{
    return n.action(b)->isEnabled();
}

TEST(Navigator, HasTheTurkishHintsAndHidesTheEditButtonByDefault)
{
    ui::Navigator nav;
    const std::pair<B, const char*> hints[] = {
        {B::First, "İlk Kayıt"},
        {B::Prior, "Önceki Kayıt"},
        {B::Insert, "Yeni Kayıt Ekle (F4)"},
        {B::Post, "Değişikliği Kaydet (F2)"},
        {B::Cancel, "Son Yapılan İşlemi İptal Et (F3)"},
        {B::Delete, "Görüntülenen Kaydı Sil (Ctrl+F3)"},
        {B::Next, "Sonraki Kayıt"},
        {B::Last, "Son Kayıt"},
    };
    for (const auto& [b, hint] : hints) {
        EXPECT_EQ(nav.button(b)->toolTip(), QString::fromUtf8(hint));
        EXPECT_TRUE(nav.isButtonVisible(b));
    }
    EXPECT_FALSE(nav.isButtonVisible(B::Edit));
    EXPECT_EQ(nav.button(B::Insert)->text(), QStringLiteral("Yeni Kayıt (F4)"));

    // The given set replaces the visible buttons rather than adding to them, so First, visible
    // until now, goes away.
    nav.setVisibleButtons({B::Post, B::Cancel});
    EXPECT_TRUE(nav.isButtonVisible(B::Post));
    EXPECT_FALSE(nav.isButtonVisible(B::First));
    nav.setHint(B::Cancel, QStringLiteral("İptal Et (F3)"));
    nav.setCaption(B::Post, QStringLiteral("Kaydet"));
    EXPECT_EQ(nav.button(B::Cancel)->toolTip(), QStringLiteral("İptal Et (F3)"));
    EXPECT_EQ(nav.button(B::Post)->text(), QStringLiteral("Kaydet"));
    EXPECT_TRUE(nav.button(B::Prior)->autoRepeat());
}

TEST(Navigator, ButtonsFollowTheStateOfTheSource)
{
    ui::Navigator nav;
    FakeRows rows;
    // The buttons are numbered from 0 without gaps, which lets the cast reach each of them.
    for (int i = 0; i < ui::Navigator::kButtonCount; ++i)
        EXPECT_FALSE(enabled(nav, static_cast<B>(i))) << "nothing without a source";
    nav.setTarget(rows.target());

    EXPECT_FALSE(enabled(nav, B::First));
    EXPECT_FALSE(enabled(nav, B::Prior));
    EXPECT_TRUE(enabled(nav, B::Next));
    EXPECT_TRUE(enabled(nav, B::Insert));
    EXPECT_FALSE(enabled(nav, B::Post));
    EXPECT_FALSE(enabled(nav, B::Cancel));

    // A click refreshes the actions by itself: the cursor goes from 0 to 4, the last of five rows,
    // so Prior comes on and Next goes off without updateState().
    nav.button(B::Last)->click();
    EXPECT_EQ(rows.at, 4);
    EXPECT_TRUE(enabled(nav, B::Prior));
    EXPECT_FALSE(enabled(nav, B::Next));

    nav.button(B::Insert)->click();
    EXPECT_TRUE(enabled(nav, B::Post));
    EXPECT_TRUE(enabled(nav, B::Cancel));
    EXPECT_FALSE(enabled(nav, B::Edit));

    nav.button(B::Cancel)->click();
    nav.setAllowed(B::Insert, false);
    EXPECT_FALSE(enabled(nav, B::Insert));
    // trigger() does not pass through the button, so it has to respect the ban on its own. The
    // Cancel above cleared `editing`, so a true value here could come just from this call.
    nav.trigger(B::Insert);
    EXPECT_FALSE(rows.editing) << "a button that is not allowed does nothing";

    rows.canModify = false;
    // The field was changed directly, which the navigator cannot notice. First stays enabled
    // because the cursor is still on row 4 and moving needs no right to modify.
    nav.updateState();
    EXPECT_FALSE(enabled(nav, B::Delete));
    EXPECT_TRUE(enabled(nav, B::First));
}

TEST(Navigator, KeysWorkOnTheScreenAlsoWithTheNavigatorHidden)
{
    ui::Screen screen;
    auto* layout = new QVBoxLayout(&screen);
    auto* edit = new QLineEdit;
    auto* nav = new ui::Navigator;
    layout->addWidget(edit);
    layout->addWidget(nav);
    FakeRows rows;
    nav->setTarget(rows.target());
    nav->bindKeys();
    // The keys belong to the screen and not to the visible bar, so hiding it must not switch them
    // off.
    nav->hide();
    screen.show();
    // Qt delivers shortcuts to the active window, so the keys below would be lost without this and
    // the wait after it.
    QApplication::setActiveWindow(&screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    edit->setFocus();

    QTest::keyClick(edit, Qt::Key_F4);
    EXPECT_TRUE(rows.editing);
    QTest::keyClick(edit, Qt::Key_F3);
    EXPECT_FALSE(rows.editing);
    QTest::keyClick(edit, Qt::Key_F2); // nothing to post: disabled
    QTest::keyClick(edit, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(rows.rows, 4);
    // F2 came after the cancel, when nothing was being edited, so no Post is listed. F3 and
    // Ctrl+F3 are told apart: the first cancels, the second deletes and takes the rows from 5 to
    // 4.
    EXPECT_EQ(rows.ran, (std::vector<B>{B::Insert, B::Cancel, B::Delete}));
}

TEST(Navigator, ARefusedOperationIsReportedAndLeavesTheSourceAsItWas)
{
    kvtest::ScriptedMessagesScope boxes;
    ui::Navigator nav;
    FakeRows rows;
    nav.setTarget(rows.target());
    // Post is enabled only while editing, so the edit has to start first. It works although the
    // Edit button is hidden by default.
    nav.trigger(B::Edit);
    rows.refusePost = true;
    // The text of the exception thrown by the source becomes the text of the error box.
    boxes->expectMessage(ui::Answer::Ok, {.title = "Hata", .text = "Stok Kodu Boş Olamaz"});
    std::vector<B> signalled;
    QObject::connect(&nav, &ui::Navigator::triggered, [&](B b) { signalled.push_back(b); });
    nav.trigger(B::Post);
    EXPECT_TRUE(rows.editing);
    EXPECT_TRUE(enabled(nav, B::Post));
    // The signal is sent even though the post was refused, so a listener cannot take it as proof
    // of success. Edit is missing because the connection was made after it.
    EXPECT_EQ(signalled, std::vector<B>{B::Post});
}

} // namespace
