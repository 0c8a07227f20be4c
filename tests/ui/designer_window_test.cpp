/*
 * Checks what a designer window does on Escape, in which order it closes, and how its frame is set
 * up. A subclass overrides the window's hooks and adds a word to a list in each, so a whole
 * closing sequence can be compared as one vector. Flags on the subclass make a hook report an open
 * panel, refuse the save or throw. Errors the window reports are collected through the global
 * error handler.
 */
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ui/designer_window.h"
#include "ui/errors.h"
#include "ui/navigator.h"

namespace {

// A designer whose hooks record what the window asked of them, in order.
class RecordingDesigner : public ui::DesignerWindow {
public:
    bool panelOpen = false;
    bool refuseSave = false;
    bool questionFails = false;
    std::vector<std::string> steps;

    // The frame's layout comes first because the title strip and the navigator row are both added
    // to it.
    RecordingDesigner()
    {
        QVBoxLayout* frame = newFixedFrame(QSize(400, 300));
        QFrame* strip = newTitleStrip(40);
        auto* row = new QVBoxLayout(strip);
        row->addWidget(newTitleLabel(QStringLiteral("ETİKET DİZAYNI")));
        frame->addWidget(strip);
        frame->addStretch(1);
        addNavigatorRow(frame, new ui::Navigator);
    }

protected:
    void firstShown() override { steps.push_back("first shown"); }
    // Returning true uses up the Escape, so no closing step follows. The flag is cleared here, so
    // a further Escape would find no panel.
    bool closeOpenPanel() override
    {
        if (!panelOpen)
            return false;
        panelOpen = false;
        steps.push_back("panel closed");
        return true;
    }
    // Returning false stops the close: neither the question nor the release runs after it.
    bool saveBeforeClose() override
    {
        steps.push_back(refuseSave ? "save refused" : "saved");
        return !refuseSave;
    }
    void askOnClose() override
    {
        // Recorded before the throw, so the step shows in the list even when the question fails.
        steps.push_back("asked");
        if (questionFails)
            throw std::runtime_error("layout file locked");
    }
    void releaseOnClose() override { steps.push_back("released"); }
};

// Collects reported errors for as long as it lives. The handler captures this object, so the
// destructor must remove it before the list goes away.
class ErrorsRecorded {
public:
    ErrorsRecorded()
    {
        ui::setErrorHandler([this](const std::exception& e) { errors.push_back(e.what()); });
    }
    ~ErrorsRecorded() { ui::setErrorHandler({}); }
    std::vector<std::string> errors;
};

TEST(DesignerWindow, EscClosesThePanelFirstAndClosingSavesAsksAndReleasesInThatOrder)
{
    // Each row gives the three flags, then the steps, the closed state and the error count
    // expected after one Escape. In the last row the question throws, yet "released" still
    // follows, the window closes and one error is reported.
    const struct {
        const char* what;
        bool panelOpen;
        bool refuseSave;
        bool questionFails;
        std::vector<std::string> steps;
        bool closed;
        int errors;
    } cases[] = {
        {"a panel open: only the panel closes", true, false, false, {"panel closed"}, false, 0},
        {"no panel: the window closes", false, false, false, {"saved", "asked", "released"}, true, 0},
        {"a refused save keeps the window open", false, true, false, {"save refused"}, false, 0},
        {"a failing question is reported and the window still closes",
         false,
         false,
         true,
         {"saved", "asked", "released"},
         true,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the window so that it is destroyed after it, leaving the handler in
        // place for the window's whole life.
        ErrorsRecorded reported;
        RecordingDesigner w;
        w.panelOpen = c.panelOpen;
        w.refuseSave = c.refuseSave;
        w.questionFails = c.questionFails;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        // Showing the window has already recorded "first shown"; clearing leaves only the steps
        // that Escape causes.
        w.steps.clear();
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_EQ(w.steps, c.steps);
        EXPECT_EQ(w.isVisible(), !c.closed);
        EXPECT_EQ(int(reported.errors.size()), c.errors);
    }
}

TEST(DesignerWindow, TheFrameIsFixedAndTheFirstShowingRunsOnce)
{
    RecordingDesigner w;
    EXPECT_EQ(w.minimumSize(), QSize(400, 300));
    EXPECT_EQ(w.maximumSize(), QSize(400, 300));
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    // The children are looked up by object name, so renaming them in the window's helpers makes
    // these lookups return null.
    auto* title = w.findChild<QLabel*>(QStringLiteral("Label_baslik"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->font().bold());
    EXPECT_EQ(title->font().pointSize(), 14);
    EXPECT_NE(w.findChild<QFrame*>(QStringLiteral("Panel_baslik")), nullptr);
    EXPECT_NE(w.findChild<ui::Navigator*>(QStringLiteral("DBNavigator1")), nullptr);
    w.show();
    w.hide();
    w.show();
    // Two showings leave a single entry, and the hide between them adds no closing step.
    EXPECT_EQ(w.steps, std::vector<std::string>{"first shown"});
    w.hide();
}

} // namespace
