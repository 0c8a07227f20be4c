#include "maintenance/forms/oto_ydk_U.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <optional>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "core/data/program_folders.h"
#include "core/settings/program_options.h"
#include "db/errors.h"
#include "db/table.h"
#include "ui/errors.h"
#include "ui/progress.h"

namespace {

constexpr int kGaugeSteps = 1000;

// The copy's progress, told from the copy's thread: every call is handed to the window on the
// screen's thread (and dropped when the window is gone).
class PostedProgress final : public ui::Progress {
public:
    explicit PostedProgress(Toto_ydk_F* window) : window_(window) { }

    void setLabel(const QString& text) override
    {
        post([text](Toto_ydk_F& w) { w.setFolderLabel(text); });
    }
    void setMaximum(int maximum) override
    {
        maximum_ = maximum;
        position_ = 0;
        post([maximum](Toto_ydk_F& w) { w.setGaugeMaximum(maximum); });
    }
    void setPosition(int position) override
    {
        const int by = position - position_;
        position_ = position;
        if (by != 0)
            post([by](Toto_ydk_F& w) { w.advanceGauge(by); });
    }
    int maximum() const override { return maximum_; }
    int position() const override { return position_; }
    void show() override { }
    void hide() override { }
    bool isShown() const override { return true; }
    void refresh() override { }

private:
    template <typename F> void post(F f)
    {
        QPointer<Toto_ydk_F> window = window_;
        QMetaObject::invokeMethod(
            window_, [window, f] {
                if (window)
                    f(*window);
            },
            Qt::QueuedConnection);
    }

    Toto_ydk_F* window_;
    int maximum_ = 0;
    int position_ = 0;
};

} // namespace

Toto_ydk_F::Toto_ydk_F(core::TData& data, maintenance::BackupHooks hooks, QWidget* parent)
    : ui::Screen(parent), data_(data), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("oto_ydk_F"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false); // beside the main form: the user goes on working while it copies

    auto* heading = new QLabel(QStringLiteral("Otomatik Yedekleme"));
    heading->setObjectName(QStringLiteral("RxLabel_baslik"));
    QFont big = heading->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    heading->setFont(big);
    heading->setAlignment(Qt::AlignCenter);

    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("Panel_durum"));
    status_->setAlignment(Qt::AlignCenter);
    status_->setFrameShape(QFrame::StyledPanel);
    status_->setWordWrap(true); // the closing notice takes two lines
    folder_ = new QLabel(QStringLiteral("Data"));
    folder_->setObjectName(QStringLiteral("Label_klasor"));
    gauge_ = new QProgressBar;
    gauge_->setObjectName(QStringLiteral("Gauge1"));
    gauge_->setRange(0, kGaugeSteps);
    gauge_->setValue(0);
    setBarColour(barColour());

    externalPanel_ = new QWidget;
    externalPanel_->setObjectName(QStringLiteral("Panel_harici"));
    auto* picture = new QLabel;
    picture->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(32, 32));
    auto* externalText = new QLabel(QStringLiteral("Harici Disk"));
    auto* external = new QHBoxLayout(externalPanel_);
    external->addWidget(picture);
    external->addWidget(externalText);
    external->addStretch(1);
    externalPanel_->hide();

    auto* main = new QVBoxLayout(this);
    main->addWidget(heading);
    main->addWidget(status_);
    main->addWidget(folder_);
    main->addWidget(gauge_);
    main->addWidget(externalPanel_);
    setFixedSize(420, 220);

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(500);
    connect(timer_, &QTimer::timeout, this, &Toto_ydk_F::closingTick);
}

QColor Toto_ydk_F::barColour()
{
    return QColor(174, 215, 255);
}

QColor Toto_ydk_F::externalBarColour()
{
    return QColor(255, 128, 64);
}

void Toto_ydk_F::setBarColour(const QColor& colour)
{
    gauge_->setStyleSheet(
        QStringLiteral("QProgressBar { text-align: center; } QProgressBar::chunk { background-color: %1; }")
            .arg(colour.name()));
}

void Toto_ydk_F::showEvent(QShowEvent* event)
{
    ui::Screen::showEvent(event);
    showing_ = true;
    // The run starts once the window is on the screen, at its first activation.
    if (!started_) {
        started_ = true;
        QTimer::singleShot(0, this, &Toto_ydk_F::runBackup);
    }
}

void Toto_ydk_F::hideEvent(QHideEvent* event)
{
    showing_ = false;
    ui::Screen::hideEvent(event);
}

Toto_ydk_F::~Toto_ydk_F()
{
    if (copyThread_) {
        copyThread_->wait();
        delete copyThread_;
    }
}

void Toto_ydk_F::runBackup()
{
    if (copyThread_)
        return;
    done_ = false;
    std::optional<maintenance::AutomaticPlan> plan;
    ui::runReported([&] { plan = maintenance::BackupEngine(data_, hooks_).planAutomatic(*this); });
    if (!plan) {
        run_ = {};
        endRun();
        return;
    }
    auto result = std::make_shared<maintenance::BackupRun>();
    copyResult_ = result;
    auto progress = std::make_shared<PostedProgress>(this);
    copyThread_ = QThread::create([plan = *plan, result, progress] {
        *result = maintenance::BackupEngine::copyAutomatic(plan, *progress);
    });
    copyThread_->setObjectName(QStringLiteral("otomatik-yedekleme"));
    connect(copyThread_, &QThread::finished, this, [this, plan = *plan] { copied(plan); }, Qt::QueuedConnection);
    // At the program's own priority: a copy at a lower one loses its turns to every other program
    // on a busy machine and the user waits the longer; the screen's thread stays free either way.
    copyThread_->start();
}

void Toto_ydk_F::copied(const maintenance::AutomaticPlan& plan)
{
    copyThread_->wait();
    delete copyThread_;
    copyThread_ = nullptr;
    run_ = *copyResult_;
    copyResult_.reset();
    maintenance::BackupEngine(data_, hooks_).finishAutomatic(plan, run_, *this);
    endRun();
}

void Toto_ydk_F::endRun()
{
    struct Done {
        Toto_ydk_F& window;
        ~Done()
        {
            window.done_ = true;
            emit window.runFinished();
            // The closing timer's tick comes at once: the user does not wait up to its interval
            // for a window whose run is over. A program that is closing closes the window itself.
            if (!window.closingProgram_ && window.timer_->isActive())
                window.closingTick();
        }
    } markDone{*this};
    if (!closingProgram_)
        ui::runReported([this] { askExternalDisk(); });
}

QString Toto_ydk_F::closingNotice()
{
    return QStringLiteral("Program Kapatılıyor: Otomatik Yedekleme Bitince Program Kapanacak. Lütfen Bekleyiniz..");
}

void Toto_ydk_F::finishBeforeExit()
{
    closingProgram_ = true;
    if (!started_ || done_)
        return;
    setHeading(closingNotice());
    show();
    raise();
    repaintNow();
    QPointer<Toto_ydk_F> alive(this);
    QEventLoop wait;
    connect(this, &Toto_ydk_F::runFinished, &wait, &QEventLoop::quit);
    while (alive && !done_)
        wait.exec(QEventLoop::ExcludeUserInputEvents);
}

bool Toto_ydk_F::closable() const
{
    // From its showing to the end of its run (the plan, the copy, the external disk question) the
    // window stays: closed before the copy started (an Esc queued before the run), the run went on
    // behind a hidden window, told nothing, and the window's end waited for the copy on the
    // screen's thread. It closes itself once the run is done.
    return !started_ || done_;
}

void Toto_ydk_F::done(int result)
{
    if (!closable())
        return;
    ui::Screen::done(result);
}

void Toto_ydk_F::closeEvent(QCloseEvent* event)
{
    if (!closable()) {
        event->ignore();
        return;
    }
    ui::Screen::closeEvent(event);
}

void Toto_ydk_F::askExternalDisk()
{
    db::Table& settings = data_.g_ayar();
    const QString externalFolder = settings.fieldByName(core::general_setting_fields::kExternalBackupFolder).asString();
    if (!settings.fieldByName(core::general_setting_fields::kAskExternalBackup).asBoolean() || externalFolder.isEmpty()
        || !QFileInfo(externalFolder).isDir())
        return;
    const QString text = gaugeMoved_
        ? QStringLiteral("Otomatik Yedekleme Yapıldı.\r\rHarici Diske de Yedek Alınsın Mı?")
        : QStringLiteral("\r\rHarici Diske Yedek Alınsın Mı?");
    if (ui::messages().question(QStringLiteral("HARİCİ DİSKE YEDEKLEME"), text, ui::Buttons::YesNoCancel)
        != ui::Answer::Yes)
        return;
    externalPanel_->show();
    setBarColour(externalBarColour());
    struct Restore {
        Toto_ydk_F& form;
        ~Restore()
        {
            form.setBarColour(barColour());
            form.externalPanel_->hide();
        }
    } restore{*this};
    try {
        maintenance::BackupEngine engine(data_, hooks_);
        engine.isyeri_yedekle(core::programFolders().data_klasoru, externalFolder);
    } catch (const db::Abort&) {
    }
}

void Toto_ydk_F::closingTick()
{
    if (done_ && showing_) {
        timer_->stop();
        close();
    }
}

void Toto_ydk_F::setHeading(const QString& text)
{
    status_->setText(text);
}

void Toto_ydk_F::setFolderLabel(const QString& text)
{
    folder_->setText(text);
}

void Toto_ydk_F::setGaugeMaximum(qint64 bytes)
{
    maximum_ = bytes;
    position_ = 0;
    gauge_->setValue(0);
}

void Toto_ydk_F::advanceGauge(qint64 bytes)
{
    position_ += bytes;
    if (bytes > 0)
        gaugeMoved_ = true;
    const qint64 shown = maximum_ > 0 ? std::min<qint64>(kGaugeSteps, position_ * kGaugeSteps / maximum_) : kGaugeSteps;
    gauge_->setValue(int(shown));
}

void Toto_ydk_F::repaintNow()
{
    repaint();
    gauge_->repaint();
    if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr)
        main->repaint();
}

void Toto_ydk_F::startClosingTimer()
{
    timer_->start();
}
