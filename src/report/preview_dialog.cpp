/*
 * Shows a report page by page while the rest of it is still being laid out. A timer lays out pages
 * in short slices on the GUI thread. Requests for a page go through showPage(), which shows it,
 * lays out the few pages up to it, or notes it in wantedPage_ for the timer to reach. render()
 * paints page_ at scale_ into a pixmap, and updateControls() brings the buttons and the status
 * line into step. An exception from the layout is kept in error_ and closes the dialog.
 */
#include "report/preview_dialog.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "report/layout.h"
#include "report/output.h"

namespace report {

namespace {

constexpr int kSliceMs = 25;      // background layout between two looks at the user's events
constexpr int kPageMarginPx = 12; // grey room around the page
constexpr double kMinScale = 0.5; // screen pixels per mm
constexpr double kMaxScale = 20;

// Groups the digits by three from the right: 1234567 becomes 1.234.567, while 999 stays as it is.
// Expects a number that is not negative.
QString withThousands(int n)
{
    QString digits = QString::number(n);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u'.');
    return digits;
}

} // namespace

PreviewDialog::PreviewDialog(PageLayouter& layouter, QPrinter& printer, QWidget* parent)
    : QDialog(parent), layouter_(layouter), printer_(printer)
{
    const PreparedReport& pages = layouter_.pages();
    setWindowTitle(pages.documentName.isEmpty() ? QStringLiteral("Baskı Önizleme")
                                                : QStringLiteral("Baskı Önizleme - %1").arg(pages.documentName));

    auto* toolbar = new QToolBar(this);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    print_ = toolbar->addAction(QIcon::fromTheme(QStringLiteral("document-print")), QStringLiteral("Yazdır..."));
    print_->setToolTip(QStringLiteral("Raporu yazıcıya gönder"));
    connect(print_, &QAction::triggered, this, &PreviewDialog::printWithDialog);
    toolbar->addSeparator();
    firstPage_ = toolbar->addAction(style()->standardIcon(QStyle::SP_MediaSkipBackward), QStringLiteral("İlk"));
    firstPage_->setToolTip(QStringLiteral("İlk sayfa (Ctrl+Home)"));
    previousPage_ = toolbar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Önceki"));
    previousPage_->setToolTip(QStringLiteral("Önceki sayfa (PgUp)"));
    pageBox_ = new QSpinBox(this);
    pageBox_->setRange(1, 1);
    // The box reports a typed number only once it is complete (Enter or loss of focus); otherwise
    // typing 250 would first ask for pages 2 and 25.
    pageBox_->setKeyboardTracking(false);
    pageBox_->setAccessibleName(QStringLiteral("Sayfa"));
    pageBox_->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 30);
    toolbar->addWidget(new QLabel(QStringLiteral(" Sayfa "), this));
    toolbar->addWidget(pageBox_);
    pageTotal_ = new QLabel(this);
    toolbar->addWidget(pageTotal_);
    nextPage_ = toolbar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Sonraki"));
    nextPage_->setToolTip(QStringLiteral("Sonraki sayfa (PgDn)"));
    lastPage_ = toolbar->addAction(style()->standardIcon(QStyle::SP_MediaSkipForward), QStringLiteral("Son"));
    lastPage_->setToolTip(QStringLiteral("Son sayfa (Ctrl+End)"));
    toolbar->addSeparator();
    QAction* fitWidth = toolbar->addAction(QStringLiteral("Genişliğe Sığdır"));
    QAction* fitPage = toolbar->addAction(QStringLiteral("Sayfaya Sığdır"));
    QAction* zoomIn = toolbar->addAction(QStringLiteral("Yakınlaştır"));
    zoomIn->setToolTip(QStringLiteral("Yakınlaştır (+)"));
    QAction* zoomOut = toolbar->addAction(QStringLiteral("Uzaklaştır"));
    zoomOut->setToolTip(QStringLiteral("Uzaklaştır (-)"));

    connect(firstPage_, &QAction::triggered, this, [this] { showPage(0); });
    connect(previousPage_, &QAction::triggered, this, [this] { showPage(page_ - 1); });
    connect(nextPage_, &QAction::triggered, this, [this] { showPage(page_ + 1); });
    // showPage() cuts a number past the end down to the last page, so INT_MAX asks for the last
    // page before its number is known.
    connect(lastPage_, &QAction::triggered, this, [this] { showPage(INT_MAX); });
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int value) {
        if (value - 1 != page_)
            showPage(value - 1);
    });
    connect(fitWidth, &QAction::triggered, this, [this] { setZoom(Zoom::FitWidth); });
    connect(fitPage, &QAction::triggered, this, [this] { setZoom(Zoom::FitPage); });
    connect(zoomIn, &QAction::triggered, this, [this] { zoomBy(1.25); });
    connect(zoomOut, &QAction::triggered, this, [this] { zoomBy(1 / 1.25); });

    pageView_ = new QLabel(this);
    pageView_->setAlignment(Qt::AlignCenter);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(pageView_);
    scroll_->setWidgetResizable(true);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    // With the focus, the scroll area would use the paging keys for scrolling before
    // keyPressEvent() of the dialog saw them.
    scroll_->setFocusPolicy(Qt::NoFocus);

    status_ = new QLabel(this);
    status_->setContentsMargins(6, 2, 6, 2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(scroll_, 1);
    layout->addWidget(status_);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        resize(available.width() * 4 / 5, available.height() * 9 / 10);
    }

    background_ = new QTimer(this);
    // An interval of 0 fires once the event loop has dealt with the waiting events, so clicks and
    // repaints get their turn between two slices.
    background_->setInterval(0);
    connect(background_, &QTimer::timeout, this, &PreviewDialog::layOutSome);
    if (!layouter_.finished())
        background_->start();
    // Only a first scale, as the child widgets have not been laid out yet; showEvent() works it
    // out again.
    scale_ = fittedScale();
    render();
    updateControls();
}

PreviewDialog::~PreviewDialog() = default;

int PreviewDialog::pageCount() const
{
    return layouter_.pages().pageCount();
}

bool PreviewDialog::layoutFinished() const
{
    return layouter_.finished();
}

// Must be called from inside a catch block, since std::current_exception() gives null elsewhere.
// The timer is stopped so that no further slice runs into the failed layout.
void PreviewDialog::failed()
{
    error_ = std::current_exception();
    background_->stop();
    reject();
}

// Lays out pages until the one with this index exists: page 4 needs five pages. Returns false only
// after an exception, when failed() has already closed the dialog. A report that ends earlier
// still gives true, so callers must limit the page number themselves.
bool PreviewDialog::layOutUpTo(int page)
{
    try {
        while (pageCount() <= page && layouter_.layOutNextPage()) { }
    } catch (...) {
        failed();
        return false;
    }
    return true;
}

void PreviewDialog::finishLayout()
{
    if (layouter_.finished())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // No page index reaches INT_MAX, so this runs until the layouter has no more pages. It handles
    // no events meanwhile, hence the wait cursor.
    const bool done = layOutUpTo(INT_MAX);
    QApplication::restoreOverrideCursor();
    if (!done)
        return;
    background_->stop();
    // A page still waited for is settled here, because the timer that would have done it has just
    // been stopped.
    if (wantedPage_ >= 0) {
        page_ = std::min(wantedPage_, pageCount() - 1);
        wantedPage_ = -1;
    }
    render();
    updateControls();
}

void PreviewDialog::layOutSome()
{
    // Taken before the slice, so that the repaint for a page count happens only in the slice that
    // ends the layout.
    const bool wasFinished = layouter_.finished();
    QElapsedTimer clock;
    clock.start();
    try {
        // The clock is looked at between pages, never within one, so a slice can run over its time
        // by as much as one page takes.
        while (clock.elapsed() < kSliceMs && layouter_.layOutNextPage()) { }
    } catch (...) {
        failed();
        return;
    }
    if (layouter_.finished())
        background_->stop();
    bool repaint = false;
    // The wait ends when the page exists or when no more pages will come. With INT_MAX wanted and
    // a report of 340 pages, page_ becomes 339.
    if (wantedPage_ >= 0 && (wantedPage_ < pageCount() || layouter_.finished())) {
        page_ = std::min(wantedPage_, pageCount() - 1);
        wantedPage_ = -1;
        repaint = true;
    }
    // What a page shows can change as pages follow: items printed only on reports of several
    // pages, and the page count once the last page is known.
    if (oneLaidPage_ && pageCount() > 1)
        repaint = true;
    if (!wasFinished && layouter_.finished() && layouter_.pages().showsPageCount(page_))
        repaint = true;
    if (repaint)
        render();
    updateControls();
}

void PreviewDialog::showPage(int page)
{
    page = std::max(page, 0);
    if (page >= pageCount() && !layouter_.finished()) {
        // The next pages are laid out at once; a far one (the last) in the background.
        if (page > pageCount() + 2) {
            // With 10 pages ready, indexes 10 to 12 are laid out at once and 13 or more waits
            // here. The current page stays in view until layOutSome() gets to the wanted one.
            wantedPage_ = page;
            updateControls();
            return;
        }
        if (!layOutUpTo(page))
            return;
    }
    // A newer request that can be met replaces one still waiting; otherwise the timer would later
    // jump away from this page.
    wantedPage_ = -1;
    page_ = std::min(page, pageCount() - 1);
    render();
    updateControls();
}

double PreviewDialog::fittedScale() const
{
    const QSizeF paper = layouter_.pages().paperMm;
    if (paper.isEmpty())
        return 4;
    const QSize room = scroll_->viewport()->size() - QSize(2 * kPageMarginPx, 2 * kPageMarginPx);
    // Room for the vertical scroll bar is set aside beforehand. A view 884 pixels wide with a 20
    // pixel bar leaves 884 - 24 - 20 = 840, which is 4 pixels per mm on paper 210 mm wide.
    const double byWidth = std::max(1, room.width() - scroll_->verticalScrollBar()->sizeHint().width()) / paper.width();
    if (zoom_ == Zoom::FitWidth)
        return std::clamp(byWidth, kMinScale, kMaxScale);
    const double byHeight = std::max(1, room.height()) / paper.height();
    // The smaller ratio wins, so the whole page fits: room of 840 x 594 for paper of 210 x 297 mm
    // gives 4 and 2, so 2 is used.
    return std::clamp(std::min(room.width() / paper.width(), byHeight), kMinScale, kMaxScale);
}

void PreviewDialog::setZoom(Zoom zoom)
{
    zoom_ = zoom;
    if (zoom_ != Zoom::Fixed)
        scale_ = fittedScale();
    render();
}

void PreviewDialog::zoomBy(double factor)
{
    // Leaves the fitted modes, so resizing the window no longer changes the scale the user has
    // chosen.
    zoom_ = Zoom::Fixed;
    scale_ = std::clamp(scale_ * factor, kMinScale, kMaxScale);
    render();
}

void PreviewDialog::render()
{
    const PreparedReport& pages = layouter_.pages();
    if (pages.pageCount() == 0) {
        pageView_->clear();
        return;
    }
    // Remembers that the page is painted as the only one; layOutSome() repaints it once a second
    // page exists.
    oneLaidPage_ = pages.pageCount() <= 1;
    const double ratio = devicePixelRatioF();
    // Sized in physical pixels: scale 4 on a screen of ratio 2 makes 1680 x 2376 for 210 x 297 mm.
    // The pixmap's ratio below brings it back to 840 x 1188 on screen.
    const QSize size(qRound(pages.paperMm.width() * scale_ * ratio), qRound(pages.paperMm.height() * scale_ * ratio));
    QImage image(size, QImage::Format_RGB32);
    // paintPage() takes its scale from the device's resolution, so this is how the zoom reaches
    // the painting.
    const int dotsPerMeter = qRound(scale_ * ratio * 1000);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        pages.paintPage(painter, std::clamp(page_, 0, pages.pageCount() - 1));
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    pageView_->setPixmap(pixmap);
}

void PreviewDialog::updateControls()
{
    const int count = pageCount();
    const bool finished = layouter_.finished();
    {
        // Without the block, setting the range or value here would count as the user's choice and
        // call showPage(). The range covers only the pages ready so far.
        const QSignalBlocker block(pageBox_);
        pageBox_->setRange(1, std::max(1, count));
        pageBox_->setValue(page_ + 1);
    }
    pageTotal_->setText(
        QStringLiteral(" / %1%2 ").arg(withThousands(count), finished ? QString() : QStringLiteral("…")));
    firstPage_->setEnabled(page_ > 0);
    previousPage_->setEnabled(page_ > 0);
    // While the layout runs a further page may still come, so the button stays enabled even on the
    // last page ready.
    nextPage_->setEnabled(page_ + 1 < count || !finished);
    lastPage_->setEnabled(page_ + 1 < count || !finished);
    if (wantedPage_ >= 0)
        status_->setText(QStringLiteral("İstenen sayfa hazırlanıyor… (%1 sayfa hazır)").arg(withThousands(count)));
    else if (!finished)
        status_->setText(QStringLiteral("Sayfalar hazırlanıyor… (%1 sayfa hazır)").arg(withThousands(count)));
    else if (!status_->property("error").toBool())
        status_->setText(QStringLiteral("%1 sayfa").arg(withThousands(count)));
}

void PreviewDialog::printWithDialog()
{
    // The dialog's page range and the printed page counts need the final number of pages. Failure
    // shows only in error_, as finishLayout() returns nothing.
    finishLayout();
    if (error_)
        return;
    const PreparedReport& pages = layouter_.pages();
    QPrintDialog dialog(&printer_, this);
    dialog.setMinMax(1, pages.pageCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Set after the dialog, so the report's own paper and orientation replace what was chosen
    // there, and before painting starts. Full page puts the origin at the paper's corner, as
    // paintPage() requires.
    printer_.setFullPage(true);
    printer_.setPageLayout(pages.pageLayout());
    if (!pages.documentName.isEmpty())
        printer_.setDocName(pages.documentName);
    if (!paintPages(pages, printer_)) {
        // The property stops updateControls() from replacing the message with the page count.
        status_->setProperty("error", true);
        status_->setStyleSheet(QStringLiteral("color: #b00000;"));
        status_->setText(
            QStringLiteral("Rapor yazdırılamadı: \"%1\" yazıcısı başlatılamadı.").arg(printer_.printerName()));
    }
}

void PreviewDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (zoom_ == Zoom::Fixed)
        return;
    const double fitted = fittedScale();
    // Skips painting when the fitted scale has not really changed, as when only the height changes
    // in fit-to-width mode.
    if (std::abs(fitted - scale_) > 1e-3) {
        scale_ = fitted;
        render();
    }
}

void PreviewDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (zoom_ == Zoom::Fixed)
        return;
    // Gives the scroll area its real size now; fittedScale() would otherwise measure the view
    // before the layout has placed it.
    if (layout())
        layout()->activate();
    scale_ = fittedScale();
    render();
}

void PreviewDialog::keyPressEvent(QKeyEvent* event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_PageDown: showPage(page_ + 1); return;
    case Qt::Key_PageUp: showPage(page_ - 1); return;
    case Qt::Key_Home:
        // Without Ctrl, Home and End are left to the base class.
        if (control) {
            showPage(0);
            return;
        }
        break;
    case Qt::Key_End:
        if (control) {
            showPage(INT_MAX);
            return;
        }
        break;
    case Qt::Key_Plus: zoomBy(1.25); return;
    case Qt::Key_Minus: zoomBy(1 / 1.25); return;
    default: break;
    }
    QDialog::keyPressEvent(event);
}

} // namespace report
