/*
 * Builds a dialog of fixed labels, two of which act as links, plus a hidden notice label driven by
 * a repeating timer. The link labels are plain QLabels, so their clicks reach the dialog through
 * its event filter, which opens whatever address the clicked label shows. The notice runs on one
 * step counter shared by showNotice and scrollNotice: the first resets it, the second advances it
 * and ends the run after the last line.
 */
#include "core/forms/about_U.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/forms/web_links.h"
#include "core/startup/globals.h"

namespace {

const QStringList& noticeLines()
{
    static const QStringList lines = {
        QStringLiteral("KALVEROS PROGRAMI"),
        QStringLiteral("Stok, cari, kasa, fatura, döviz, taksit ve üretim takibi"),
        QStringLiteral("Programı kullandığınız için teşekkür ederiz."),
        QStringLiteral("Öneri ve istekleriniz için bize yazabilirsiniz."),
    };
    return lines;
}

// Only gives the label the look of a link; it does nothing on a click until the caller installs
// the event filter on it.
QLabel* link(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #0000c0"));
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

Tabout_F::Tabout_F(QWidget* parent) : ui::Screen(parent)
{
    setObjectName(QStringLiteral("about_F"));
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(core::program_adi, this);
    QFont big = name->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);

    auto* versions = new QHBoxLayout;
    auto* shortVersion = new QLabel(QStringLiteral("v1.01"), this);
    shortVersion->setObjectName(QStringLiteral("Label_surum"));
    auto* longVersion = new QLabel(QStringLiteral("v5.01.02"), this);
    longVersion->setObjectName(QStringLiteral("Label_surum2"));
    versions->addWidget(shortVersion);
    versions->addStretch(1);
    versions->addWidget(longVersion);
    layout->addLayout(versions);

    webLabel_ = link(core::kMakerSite, this);
    webLabel_->setObjectName(QStringLiteral("Label_web"));
    mailLabel_ = link(core::kMakerMail, this);
    mailLabel_->setObjectName(QStringLiteral("Label_mail"));
    layout->addWidget(webLabel_);
    layout->addWidget(mailLabel_);
    for (const QString& line : {QStringLiteral("Tel : 0 (212) 000 00 00"), QStringLiteral("Faks : 0 (212) 000 00 01"),
                                QStringLiteral("İstanbul / TÜRKİYE")})
        layout->addWidget(new QLabel(line, this));
    // Without these filters a mouse release on either label would never reach eventFilter below,
    // and the links would be dead.
    webLabel_->installEventFilter(this);
    mailLabel_->installEventFilter(this);

    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("SecretPanel1"));
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setFrameShape(QFrame::Panel);
    notice_->hide();
    layout->addWidget(notice_);
    // The timer repeats until scrollNotice stops it. With four lines at 700 ms each, the notice
    // stays up for about 2.8 seconds.
    scroll_ = new QTimer(this);
    scroll_->setInterval(700);
    connect(scroll_, &QTimer::timeout, this, &Tabout_F::scrollNotice);

    auto* ok = new QPushButton(QStringLiteral("&Tamam"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    layout->addLayout(buttons);

    bindKey(
        QKeySequence(Qt::CTRL | Qt::Key_H), [this] { showNotice(); }, Commit::No);
    setMinimumWidth(420);
}

// Calling this during a run starts again from the first line, since the counter is reset and
// start() restarts a running timer's interval.
void Tabout_F::showNotice()
{
    noticeStep_ = 0;
    // Sets the first line at once, so the label has its text when shown instead of staying blank
    // until the first tick.
    scrollNotice();
    notice_->show();
    scroll_->start();
}

void Tabout_F::scrollNotice()
{
    const QStringList& lines = noticeLines();
    // The counter holds the index of the next line. With four lines, the ticks after the first
    // line show indexes 1, 2 and 3; the fourth tick finds 4 and ends the run.
    if (noticeStep_ >= lines.size()) {
        scroll_->stop();
        notice_->hide();
        return;
    }
    notice_->setText(lines.at(noticeStep_++));
}

// Acts on the release of any mouse button. Returning true keeps the handled event from the label;
// everything else goes on to the base class.
bool Tabout_F::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == webLabel_) {
            core::openWebAddress(webLabel_->text());
            return true;
        }
        if (watched == mailLabel_) {
            core::openAddress(QUrl(QStringLiteral("mailto:") + mailLabel_->text()));
            return true;
        }
    }
    return ui::Screen::eventFilter(watched, event);
}
