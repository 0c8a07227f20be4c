// The preview window: modal, without a minimise button, the first page at once and the others laid
// out while it is open; stepping through the pages; layout errors reach the caller.

#include <QCoreApplication>
#include <QPrinter>
#include <QScrollArea>
#include <gtest/gtest.h>
#include <functional>
#include <stdexcept>

#include "report/output.h"
#include "report/preview_dialog.h"
#include "report/report.h"
#include "report/row_source.h"

using namespace report;

namespace {

// Looks at the dialog instead of showing it.
class InspectingRunner : public PreviewRunner {
public:
    // Called from run() while the dialog exists; a test sets it before it calls preview().
    std::function<void(PreviewDialog&)> look;
    // Takes the place of showing the window. What the tests check after preview() has returned is
    // copied from the dialog into the fields here.
    void run(PreviewDialog& dialog) override
    {
        ++runs;
        modal = dialog.windowModality() == Qt::ApplicationModal;
        flags = dialog.windowFlags();
        landscape = dialog.printer().pageLayout().orientation() == QPageLayout::Landscape;
        // Read before look is called, because look may lay out more pages.
        pagesAtOpen = dialog.pageCount();
        if (look)
            look(dialog);
    }
    // The starting values fail the first test's checks, so it cannot pass when run() was never
    // called.
    int runs = 0;
    bool modal = false;
    Qt::WindowFlags flags;
    bool landscape = false;
    int pagesAtOpen = -1;
};

MemoryRowSource numbers(int count)
{
    MemoryRowSource rows({QStringLiteral("NO")});
    for (int i = 0; i < count; ++i)
        rows.addRow({QString::number(i)});
    return rows;
}

// At 5 mm a row the 190 mm body holds 38 rows, so the numbers 0 to 37 are on the first page; the
// page counts below rest on this height. The report holds the address of rows, which must outlive
// the preview.
void numberList(Report& r, RowSource& rows)
{
    r.page.orientation = Orientation::Landscape;
    r.detail().source = &rows;
    r.detail().height = 5;
    r.detail().addField({0, 0, 20, 5}, QStringLiteral("NO"));
}

} // namespace

TEST(Preview, AModalDialogWithoutMinimiseButtonOpensOnTheFirstPage)
{
    MemoryRowSource rows = numbers(100);
    Report r;
    numberList(r, rows);

    InspectingRunner runner;
    int pages = -1;
    runner.look = [&](PreviewDialog& dialog) {
        EXPECT_EQ(dialog.currentPage(), 0);
        dialog.finishLayout();
        pages = dialog.pageCount();
        EXPECT_TRUE(dialog.layoutFinished());
    };
    // The runner is in force while scoped lives, so it must be built before preview() is called.
    ScopedPreviewRunner scoped(runner);
    preview(r);
    EXPECT_EQ(runner.runs, 1);
    EXPECT_TRUE(runner.modal);
    EXPECT_FALSE(runner.flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(runner.flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(runner.pagesAtOpen, 1) << "only the first page is laid out before the window opens";
    // The 100 rows fall into pages of 38, 38 and 24.
    EXPECT_EQ(pages, 3) << "190 mm of body in landscape: 38 rows a page";
    EXPECT_TRUE(runner.landscape);
}

TEST(Preview, SteppingLaysOutThePagesItNeeds)
{
    MemoryRowSource rows = numbers(1000); // 27 pages of 38 rows
    Report r;
    numberList(r, rows);

    InspectingRunner runner;
    runner.look = [](PreviewDialog& dialog) {
        // Pages count from 0, and stepping to the second lays out no more than it needs. Numbers
        // out of range are drawn to the nearest page: -5 gives 0, and one past the end gives 26
        // once the layout is finished.
        dialog.showPage(1);
        EXPECT_EQ(dialog.currentPage(), 1);
        EXPECT_LT(dialog.pageCount(), 27) << "not all pages for the second one";
        dialog.showPage(-5);
        EXPECT_EQ(dialog.currentPage(), 0);
        dialog.showPage(1000000); // the last page: laid out in the background
        dialog.finishLayout();
        EXPECT_EQ(dialog.pageCount(), 27);
        EXPECT_EQ(dialog.currentPage(), 26);
        // Zooming by a factor leaves the fitting modes, so the mode is Fixed until a fitting one
        // is set again.
        dialog.zoomBy(2);
        EXPECT_EQ(dialog.zoom(), PreviewDialog::Zoom::Fixed);
        dialog.setZoom(PreviewDialog::Zoom::FitPage);
        EXPECT_EQ(dialog.zoom(), PreviewDialog::Zoom::FitPage);
    };
    ScopedPreviewRunner scoped(runner);
    preview(r);
    EXPECT_EQ(runner.runs, 1);
}

TEST(Preview, ALayoutErrorAfterTheFirstPageClosesTheWindowAndReachesTheCaller)
{
    MemoryRowSource rows = numbers(200);
    Report r;
    numberList(r, rows);
    r.detail().beforePrint = [&rows](Band&) {
        // The numbers 114 to 151 share the fourth page, so 150 fails well after the first page,
        // with the window already open.
        if (rows.value(QStringLiteral("NO")).toInt() == 150)
            throw std::runtime_error("bozuk satır");
        return true;
    };
    InspectingRunner runner;
    bool closed = false;
    runner.look = [&](PreviewDialog& dialog) {
        dialog.finishLayout();
        // finishLayout() returns instead of throwing: the dialog keeps the error and is rejected,
        // and preview() throws it to its caller after the runner is done.
        closed = dialog.result() == QDialog::Rejected && dialog.layoutError() != nullptr;
    };
    ScopedPreviewRunner scoped(runner);
    EXPECT_THROW(preview(r), std::runtime_error);
    EXPECT_TRUE(closed);
}

TEST(Preview, OpensFittingThePageWidth)
{
    // Shown at the size of a small screen, the page fills the width the window gives it.
    MemoryRowSource rows = numbers(100);
    Report r;
    numberList(r, rows);
    r.page.orientation = Orientation::Portrait;
    InspectingRunner runner;
    runner.look = [](PreviewDialog& dialog) {
        dialog.resize(1000, 700);
        dialog.show();
        // Showing and resizing take effect through events; measured before these are handled, the
        // viewport could still have its old width.
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.zoom(), PreviewDialog::Zoom::FitWidth);
        const auto* scroll = dialog.findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        // scale() is in pixels per millimetre, and A4 is 210 mm wide. With 900 pixels of room the
        // page must take 820 to 900, a scale of about 3.9 to 4.3.
        const double pageWidthPx = 210 * dialog.scale();
        const int room = scroll->viewport()->width();
        EXPECT_LE(pageWidthPx, room);
        EXPECT_GE(pageWidthPx, room - 80) << "the page fills the window's width, not a thumbnail";
        dialog.hide();
    };
    ScopedPreviewRunner scoped(runner);
    preview(r);
    EXPECT_EQ(runner.runs, 1);
}
