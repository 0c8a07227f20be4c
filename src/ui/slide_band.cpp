/*
 * Lays out two panels with a narrow button between them and folds one when the other opens.
 * showLeft runs both panels through fold and keeps the button's arrow and hint in step with
 * leftOpen_; the constructor sets only the button, for an open left side.
 */
#include "ui/slide_band.h"

#include <QHBoxLayout>
#include <QToolButton>

#include <utility>

namespace ui {

namespace {

void fold(QFrame* panel, bool open)
{
    panel->setEnabled(open);
    // Deeper widgets follow their parents, so direct children are enough. Opening shows each of
    // them, even one the screen had hidden itself.
    for (QWidget* w : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->setVisible(open);
    // QWIDGETSIZE_MAX is Qt's default maximum and lifts the strip limit again.
    panel->setMaximumWidth(open ? QWIDGETSIZE_MAX : SlideBand::kStripWidth);
}

} // namespace

SlideBand::SlideBand(const QString& name, QFrame* left, QFrame* right, const QString& buttonName, QString openRightHint,
                     QString openLeftHint, QWidget* parent)
    : QFrame(parent), left_(left), right_(right), button_(new QToolButton), openRightHint_(std::move(openRightHint)),
      openLeftHint_(std::move(openLeftHint))
{
    setObjectName(name);
    button_->setObjectName(buttonName);
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setFixedWidth(kStripWidth);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    line->addWidget(left_, 1);
    line->addWidget(button_);
    line->addWidget(right_, 1);
    button_->setText(QStringLiteral(">"));
    button_->setToolTip(openRightHint_);
}

QFrame* SlideBand::newPanel(const QString& name)
{
    auto* panel = new QFrame;
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::StyledPanel);
    return panel;
}

void SlideBand::showLeft(bool open)
{
    leftOpen_ = open;
    fold(left_, open);
    fold(right_, !open);
    button_->setText(open ? QStringLiteral(">") : QStringLiteral("<"));
    button_->setToolTip(open ? openRightHint_ : openLeftHint_);
}

} // namespace ui
