#pragma once

// The preview window of a report: one page at a time, fitted to the window's width or whole, with
// page stepping and printing. The pages are laid out while the window is open — the first page is
// there when it opens, the others follow in the background (between the user's actions), so the
// first page of a very long report shows at once. Stepping to a page not laid out yet waits for it.

#include <QDialog>
#include <QImage>
#include <exception>

class QAction;
class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QTimer;

namespace report {

class PageLayouter;
class PreparedReport;

class PreviewDialog : public QDialog {
    Q_OBJECT

public:
    enum class Zoom { FitWidth, FitPage, Fixed };

    // The layouter must outlive the dialog; its report should have at least its first page laid out.
    // The printer is the one the report was laid out for; printing uses it.
    PreviewDialog(PageLayouter& layouter, QPrinter& printer, QWidget* parent = nullptr);
    ~PreviewDialog() override;

    int pageCount() const; // the pages laid out so far
    bool layoutFinished() const;
    int currentPage() const { return page_; } // from 0
    Zoom zoom() const { return zoom_; }
    double scale() const { return scale_; } // screen pixels per mm
    QPrinter& printer() const { return printer_; }

    // Shows a page (from 0), laying out up to it when needed; kept within the pages there are.
    void showPage(int page);
    // Lays out the rest of the report now.
    void finishLayout();
    void setZoom(Zoom zoom);
    void zoomBy(double factor);
    // The print dialog, then every chosen page on the chosen printer.
    void printWithDialog();

    // An error the layout met while the window was open (the window closes on it); rethrown by
    // the caller once the window is closed.
    std::exception_ptr layoutError() const { return error_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The page is fitted again to the room the shown window gives it (the window opens fitting
    // the page's width).
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void layOutSome();
    bool layOutUpTo(int page);
    void render();
    void updateControls();
    double fittedScale() const;
    void failed();

    PageLayouter& layouter_;
    QPrinter& printer_;
    int page_ = 0;
    int wantedPage_ = -1; // a page asked for before it was laid out
    Zoom zoom_ = Zoom::FitWidth;
    double scale_ = 1;
    bool oneLaidPage_ = true; // painted while the report still had one page (hides "several pages" items)
    std::exception_ptr error_;

    QScrollArea* scroll_ = nullptr;
    QLabel* pageView_ = nullptr;
    QSpinBox* pageBox_ = nullptr;
    QLabel* pageTotal_ = nullptr;
    QLabel* status_ = nullptr;
    QAction* print_ = nullptr;
    QAction* firstPage_ = nullptr;
    QAction* previousPage_ = nullptr;
    QAction* nextPage_ = nullptr;
    QAction* lastPage_ = nullptr;
    QTimer* background_ = nullptr;
};

} // namespace report
