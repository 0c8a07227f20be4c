#include "transfer/forms/merge_progress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <atomic>
#include <memory>

namespace transfer {

namespace {

const QString kReading = QStringLiteral("Alınan dosya okunuyor..");
const QString kMerging = QStringLiteral("Alınan bilgiler programa işleniyor..");

// How often the window is repainted and the program's events handled during the merge.
constexpr qint64 kRefreshMs = 100;

} // namespace

MergeProgress::MergeProgress(QWidget* owner, std::function<void(int)> percent)
    : owner_(owner), percent_(std::move(percent))
{
}

MergeProgress::~MergeProgress()
{
    close();
}

void MergeProgress::open(int maximum)
{
    if (window_)
        return;
    window_ = new QProgressDialog(kMerging, QStringLiteral("İptal"), 0, maximum, owner_);
    window_->setObjectName(QStringLiteral("ProgressDialog_entegrasyon"));
    window_->setWindowTitle(QStringLiteral("bilgiler çekiliyor.."));
    window_->setWindowModality(Qt::WindowModal);
    window_->setMinimumDuration(0);
    window_->setAutoClose(false);
    window_->setAutoReset(false);
}

bool MergeProgress::runReading(const ReadingWork& read)
{
    open(0); // no maximum: the bar shows that work goes on
    window_->setLabelText(kReading);
    window_->setMaximum(0);
    window_->show();
    // "İptal" is pressed on this thread and asked about from the reading's.
    auto stop = std::make_shared<std::atomic<bool>>(false);
    const QMetaObject::Connection pressed =
        QObject::connect(window_.data(), &QProgressDialog::canceled, [stop] { *stop = true; });
    QEventLoop loop;
    const std::unique_ptr<QThread> thread(QThread::create([&read, stop] { read([stop] { return stop->load(); }); }));
    thread->setObjectName(QStringLiteral("transfer-dosyasi-okuma"));
    // Queued: the loop quits once it runs, even when the reading ended before it started.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    // The user's input reaches only the progress window (the screen below it is modal to it).
    loop.exec();
    thread->wait();
    QObject::disconnect(pressed);
    const bool cancelled = *stop || (window_ && window_->wasCanceled());
    if (window_)
        window_->setLabelText(kMerging);
    shown_.invalidate();
    return !cancelled;
}

bool MergeProgress::step(int done, int total)
{
    // Repainted and the events handled a few times a second: the merge goes on between.
    if (window_ && shown_.isValid() && shown_.elapsed() < kRefreshMs && done < total)
        return !window_->wasCanceled();
    shown_.start();
    open(total);
    if (window_->wasCanceled())
        return false;
    window_->setMaximum(total);
    window_->setValue(done);
    if (percent_ && total > 0)
        percent_(int(qint64(done) * 100 / total));
    QCoreApplication::processEvents();
    return window_ && !window_->wasCanceled();
}

QProgressDialog* MergeProgress::window() const
{
    return window_;
}

void MergeProgress::close()
{
    if (!window_)
        return;
    window_->close();
    window_->deleteLater();
    window_ = nullptr;
}

} // namespace transfer
