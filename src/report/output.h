#pragma once

// Putting a report on paper, on screen and into PDF. Each call lays the report out once (running the
// bands' beforePrint hooks) and paints those pages; page numbers are filled in as pages are painted.
//
// Printing and PDF stream: each page is painted as soon as it is laid out and then let go, so a
// report of any length takes little memory. (A page that prints the page count waits, with the
// pages after it, until the last page is known.) The preview shows its first page at once and lays
// the others out while it is open.

#include <QPrinter>
#include <QString>
#include <stdexcept>

class QPagedPaintDevice;
class QWidget;

namespace report {

class PreparedReport;
class PreviewDialog;
class Report;

// A report that cannot be printed or written. The message is meant for the user.
class OutputError : public std::runtime_error {
public:
    explicit OutputError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) { }
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Shows the preview dialog and returns when it is closed. The program runs it modally; tests put a
// runner in place that looks at the dialog without blocking.
class PreviewRunner {
public:
    virtual ~PreviewRunner() = default;
    virtual void run(PreviewDialog& dialog) = 0;
};

class ModalPreviewRunner : public PreviewRunner {
public:
    void run(PreviewDialog& dialog) override;
};

// The runner in use: the modal one unless replaced.
PreviewRunner& previewRunner();

class ScopedPreviewRunner {
public:
    explicit ScopedPreviewRunner(PreviewRunner& replacement);
    ~ScopedPreviewRunner();
    ScopedPreviewRunner(const ScopedPreviewRunner&) = delete;
    ScopedPreviewRunner& operator=(const ScopedPreviewRunner&) = delete;

private:
    PreviewRunner* previous_;
};

// The modal preview (PreviewDialog, no minimise button); the user prints from its toolbar. The
// paper and orientation are the report's. An error of the layout — at the first page, or later
// while the preview is open (which closes it) — is thrown from here.
void preview(Report& report, QWidget* parent = nullptr);

// Prints on a printer the caller has chosen (e.g. through a print dialog); the report's paper,
// orientation and name are set on it. Throws OutputError when the printer cannot be started.
void print(Report& report, QPrinter& printer);

// Prints on the printer of that name, or on the system's default printer when the name is empty,
// without a dialog. Throws OutputError when there is no such printer.
void printOn(Report& report, const QString& printerName = QString());

// Writes a PDF file (fonts embedded). Throws OutputError when the file cannot be written.
void exportPdf(Report& report, const QString& path);

// The printer's paper source of a bin name, compared without regard to case: "Auto", "Cassette",
// "Envelope", "EnvManual", "First" (the upper bin), "LargeCapacity", "LargeFormat", "Last" (the
// cassette, as the printer drivers number their last bin), "Lower", "Manual", "Middle",
// "SmallFormat", "Tractor", "Upper"; any other name gives Auto.
QPrinter::PaperSource paperSourceOf(const QString& bin);
// Sets the paper source on the printer; false when the printer's driver does not take it (the
// driver's own source stays; a PDF file has no paper source).
bool applyPaperSource(QPrinter& printer, const QString& bin);

// Paints prepared pages (from first to last, from 0; -1: to the end) on a device whose page layout is
// already set (full page, no margins). False when painting cannot begin.
bool paintPages(const PreparedReport& pages, QPagedPaintDevice& device, int first = 0, int last = -1);

} // namespace report
