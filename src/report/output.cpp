#include "report/output.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "report/layout.h"
#include "report/report.h"

namespace report {

namespace {

PreviewRunner*& currentRunner()
{
    static ModalPreviewRunner modal;
    static PreviewRunner* runner = &modal;
    return runner;
}

PreparedReport prepareFor(Report& report, const QPrinter& printer)
{
    PrepareOptions options;
    if (report.page.usesPrinterPaper())
        options.printerPaper = printer.pageLayout().pageSize();
    return prepare(report, options);
}

void setUp(QPrinter& printer, const PreparedReport& pages)
{
    printer.setFullPage(true);
    printer.setPageLayout(pages.pageLayout());
    if (!pages.documentName.isEmpty())
        printer.setDocName(pages.documentName);
}

} // namespace

void ModalPreviewRunner::run(QPrintPreviewDialog& dialog)
{
    dialog.exec();
}

PreviewRunner& previewRunner()
{
    return *currentRunner();
}

ScopedPreviewRunner::ScopedPreviewRunner(PreviewRunner& replacement)
    : previous_(currentRunner())
{
    currentRunner() = &replacement;
}

ScopedPreviewRunner::~ScopedPreviewRunner()
{
    currentRunner() = previous_;
}

bool paintPages(const PreparedReport& pages, QPagedPaintDevice& device)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int i = 0; i < pages.pageCount(); ++i) {
        if (i > 0)
            device.newPage();
        pages.paintPage(painter, i);
    }
    return painter.end();
}

void preview(Report& report, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    const PreparedReport pages = prepareFor(report, printer);
    setUp(printer, pages);

    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowFlags((dialog.windowFlags() & ~Qt::WindowMinimizeButtonHint) | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                          | Qt::WindowCloseButtonHint);
    dialog.setWindowModality(Qt::ApplicationModal);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&pages](QPrinter* target) {
                         target->setFullPage(true);
                         paintPages(pages, *target);
                     });
    previewRunner().run(dialog);
}

void print(Report& report, QPrinter& printer)
{
    const PreparedReport pages = prepareFor(report, printer);
    setUp(printer, pages);
    if (!paintPages(pages, printer))
        throw OutputError(QStringLiteral("Rapor yazdırılamadı: \"%1\" yazıcısı başlatılamadı.")
                              .arg(printer.printerName()));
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
    const PreparedReport pages = prepare(report);
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageLayout(pages.pageLayout());
    writer.setTitle(pages.documentName);
    writer.setCreator(QCoreApplication::applicationName());
    if (!paintPages(pages, writer))
        throw OutputError(QStringLiteral("PDF dosyası yazılamadı: %1").arg(QDir::toNativeSeparators(path)));
}

} // namespace report
