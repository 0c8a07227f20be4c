/*
 * Turns a report into paper, a PDF or a preview by joining a PageLayouter to a paint device. print
 * and exportPdf set the device up first, then paintStreamed alternates between laying out a page
 * and painting whatever has become final; preview lays out one page and hands the layouter to a
 * dialog. printOn finds the printer and goes on through print, while paintPages serves pages
 * already prepared. The runner that shows the dialog is shared state: one pointer, which
 * ScopedPreviewRunner swaps and puts back.
 */
#include "report/output.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include "report/layout.h"
#include "report/preview_dialog.h"
#include "report/report.h"

namespace report {

namespace {

// Gives the pointer itself by reference, so that ScopedPreviewRunner can both read and assign it.
PreviewRunner*& currentRunner()
{
    static ModalPreviewRunner modal;
    static PreviewRunner* runner = &modal;
    return runner;
}

// Has to run before setUp, which overwrites the printer's page layout: afterwards the printer's
// own paper could no longer be read for "Default".
PrepareOptions optionsFor(const Report& report, const QPrinter& printer)
{
    PrepareOptions options;
    if (report.page.usesPrinterPaper())
        options.printerPaper = printer.pageLayout().pageSize();
    return options;
}

void setUp(QPrinter& printer, const PreparedReport& pages)
{
    printer.setFullPage(true);
    printer.setPageLayout(pages.pageLayout());
    if (!pages.documentName.isEmpty())
        printer.setDocName(pages.documentName);
}

// The page and the paper source set on the printer; each part it does not take is told to the
// report's page setup.
void setUp(QPrinter& printer, const PreparedReport& pages, const PageSetup& page)
{
    setUp(printer, pages);
    // Applied before the check for a listener, because the source has to be set even when nobody
    // asks about refusals.
    const bool sourceTaken = applyPaperSource(printer, page.paperSource);
    if (!page.refused)
        return;
    const QPageLayout wanted = pages.pageLayout();
    const QPageLayout taken = printer.pageLayout();
    if (!taken.pageSize().isEquivalentTo(wanted.pageSize()))
        page.refused(PageRefusal::PaperSize);
    if (!sourceTaken)
        page.refused(PageRefusal::PaperSource);
    if (taken.orientation() != wanted.orientation())
        page.refused(PageRefusal::Orientation);
}

// Lays the report out and paints each page on the device as soon as it is final, then lets it go.
// A page is final when it is known whether the report has several pages (a second page exists, or
// the layout has ended) and, for a page that prints the page count, when the layout has ended.
// Pages are painted in order. False when painting cannot begin.
bool paintStreamed(PageLayouter& layouter, QPagedPaintDevice& device)
{
    PreparedReport& pages = layouter.pages();
    QPainter painter;
    int painted = 0;
    auto paintFinal = [&]() -> bool {
        while (painted < pages.pageCount()) {
            const bool last = layouter.finished();
            // Page 0 waits until page 1 exists. If page 1 prints the page count, it holds back
            // itself and the later pages until the layout ends, which keeps the painting order.
            // True here means no failure, not that everything is painted.
            if (!last && (pages.pageCount() < 2 || pages.showsPageCount(painted)))
                return true;
            // The painter starts with the first final page, so an error in laying out that page
            // comes before any output. Later pages ask for a new sheet first, which avoids a blank
            // one at the end.
            if (painted == 0) {
                if (!painter.begin(&device))
                    return false;
            } else {
                device.newPage();
            }
            pages.paintPage(painter, painted);
            pages.releasePage(painted);
            ++painted;
        }
        return true;
    };
    while (layouter.layOutNextPage())
        if (!paintFinal())
            return false;
    // Paints the pages still held back for the page count or, in a one-page report, for the end of
    // the layout.
    if (!paintFinal())
        return false;
    // With no page at all the painter was never begun, and end() then returns false.
    return painter.end();
}

} // namespace

void ModalPreviewRunner::run(PreviewDialog& dialog)
{
    dialog.exec();
}

PreviewRunner& previewRunner()
{
    return *currentRunner();
}

// The old pointer is saved before the body replaces it, so nested scopes unwind to the runner each
// one found. The replacement is not owned and must outlive the scope.
ScopedPreviewRunner::ScopedPreviewRunner(PreviewRunner& replacement) : previous_(currentRunner())
{
    currentRunner() = &replacement;
}

ScopedPreviewRunner::~ScopedPreviewRunner()
{
    currentRunner() = previous_;
}

bool paintPages(const PreparedReport& pages, QPagedPaintDevice& device, int first, int last)
{
    // With 5 pages, first 3 and last -1 paint pages 3 and 4; a last of 9 also becomes 4. A first
    // beyond last paints no page.
    if (last < 0 || last >= pages.pageCount())
        last = pages.pageCount() - 1;
    first = std::max(first, 0);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int i = first; i <= last; ++i) {
        if (i > first)
            device.newPage();
        pages.paintPage(painter, i);
    }
    return painter.end();
}

QPrinter::PaperSource paperSourceOf(const QString& bin)
{
    struct Named {
        const char* name;
        QPrinter::PaperSource source;
    };
    static const Named kSources[] = {
        {"Auto", QPrinter::Auto},
        {"Cassette", QPrinter::Cassette},
        {"Envelope", QPrinter::Envelope},
        {"EnvManual", QPrinter::EnvelopeManual},
        {"First", QPrinter::OnlyOne},
        {"LargeCapacity", QPrinter::LargeCapacity},
        {"LargeFormat", QPrinter::LargeFormat},
        {"Last", QPrinter::Cassette},
        {"Lower", QPrinter::Lower},
        {"Manual", QPrinter::Manual},
        {"Middle", QPrinter::Middle},
        {"SmallFormat", QPrinter::SmallFormat},
        {"Tractor", QPrinter::Tractor},
        {"Upper", QPrinter::Upper},
    };
    const QString wanted = bin.trimmed();
    for (const Named& n : kSources)
        if (wanted.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return n.source;
    return QPrinter::Auto;
}

bool applyPaperSource(QPrinter& printer, const QString& bin)
{
    const QPrinter::PaperSource source = paperSourceOf(bin);
    printer.setPaperSource(source);
    // The setter returns nothing, so reading the source back is how a refusal shows.
    return printer.paperSource() == source;
}

void preview(Report& report, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    PageLayouter layouter(report, optionsFor(report, printer));
    layouter.layOutNextPage(); // the first page before the window opens; its errors reach the caller
    setUp(printer, layouter.pages(), report.page);

    PreviewDialog dialog(layouter, printer, parent);
    dialog.setWindowFlags((dialog.windowFlags() & ~Qt::WindowMinimizeButtonHint) | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                          | Qt::WindowCloseButtonHint);
    dialog.setWindowModality(Qt::ApplicationModal);
    previewRunner().run(dialog);
    // An exception must not pass through Qt's event loop, so a layout error met while the window
    // is open is taken from the dialog and thrown again once the runner returns.
    if (dialog.layoutError())
        std::rethrow_exception(dialog.layoutError());
}

void print(Report& report, QPrinter& printer)
{
    PageLayouter layouter(report, optionsFor(report, printer));
    setUp(printer, layouter.pages(), report.page);
    bool painted = false;
    try {
        painted = paintStreamed(layouter, printer);
    } catch (...) {
        // Earlier pages may already have gone to the printer when a later one fails to lay out, so
        // the job is aborted before the original exception goes on.
        printer.abort();
        throw;
    }
    if (!painted)
        throw OutputError(
            QStringLiteral("Rapor yazdırılamadı: \"%1\" yazıcısı başlatılamadı.").arg(printer.printerName()));
}

void printOn(Report& report, const QString& printerName)
{
    const QPrinterInfo info =
        printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        throw OutputError(printerName.isEmpty()
                              ? QStringLiteral("Rapor yazdırılamadı: varsayılan bir yazıcı tanımlı değil.")
                              : QStringLiteral("Rapor yazdırılamadı: \"%1\" adlı yazıcı bulunamadı.").arg(printerName));
    QPrinter printer(info, QPrinter::HighResolution);
    print(report, printer);
}

void exportPdf(Report& report, const QString& path)
{
    PageLayouter layouter(report);
    const PreparedReport& pages = layouter.pages();
    const OutputError cannotWrite(QStringLiteral("PDF dosyası yazılamadı: %1").arg(QDir::toNativeSeparators(path)));
    // Written beside the target and put in its place at the end: a report that fails half-way
    // leaves neither a half-written file nor a lost earlier one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw cannotWrite;
    bool painted = false;
    {
        // The block destroys the writer before commit(), so nothing still uses the file when it
        // replaces the target.
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        writer.setPageLayout(pages.pageLayout());
        writer.setTitle(pages.documentName);
        writer.setCreator(QCoreApplication::applicationName());
        painted = paintStreamed(layouter, writer);
    }
    // A failed painting skips commit(), and QSaveFile then drops its temporary file and leaves the
    // target as it was.
    if (!painted || !file.commit())
        throw cannotWrite;
}

} // namespace report
