#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <gtest/gtest.h>

#include "report/output.h"
#include "report/report.h"
#include "report/row_source.h"

using namespace report;

namespace {

// Looks at the dialog instead of showing it, and lets it render its pages.
class InspectingRunner : public PreviewRunner {
public:
    void run(QPrintPreviewDialog& dialog) override
    {
        ++runs;
        modal = dialog.windowModality() == Qt::ApplicationModal;
        flags = dialog.windowFlags();
        QPrintPreviewWidget* widget = dialog.findChild<QPrintPreviewWidget*>();
        if (widget) {
            widget->updatePreview();
            pages = widget->pageCount();
        }
        if (QPrinter* printer = dialog.printer())
            landscape = printer->pageLayout().orientation() == QPageLayout::Landscape;
    }
    int runs = 0;
    bool modal = false;
    Qt::WindowFlags flags;
    int pages = -1;
    bool landscape = false;
};

} // namespace

TEST(Preview, AModalDialogWithoutMinimiseButtonShowsEveryPage)
{
    MemoryRowSource rows({QStringLiteral("NO")});
    for (int i = 0; i < 100; ++i)
        rows.addRow({QString::number(i)});
    Report r;
    r.page.orientation = Orientation::Landscape;
    r.detail().source = &rows;
    r.detail().height = 5;
    r.detail().addField({0, 0, 20, 5}, QStringLiteral("NO"));

    InspectingRunner runner;
    ScopedPreviewRunner scoped(runner);
    preview(r);
    EXPECT_EQ(runner.runs, 1);
    EXPECT_TRUE(runner.modal);
    EXPECT_FALSE(runner.flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(runner.flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(runner.pages, 3) << "190 mm of body in landscape: 38 rows a page";
    EXPECT_TRUE(runner.landscape);
}
