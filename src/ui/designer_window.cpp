/*
 * Builds the common frame of designer windows and orders their closing steps around virtual hooks.
 * Saving comes first and alone can stop the close.
 */
#include "ui/designer_window.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

#include "ui/errors.h"
#include "ui/navigator.h"

namespace ui {

DesignerWindow::DesignerWindow(QWidget* parent) : Screen(parent)
{
}

QVBoxLayout* DesignerWindow::newFixedFrame(QSize size)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(size);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    return frame;
}

QFrame* DesignerWindow::newTitleStrip(int height)
{
    // Made without a parent, so the caller must put it into a layout or delete it.
    auto* strip = new QFrame;
    strip->setObjectName(QStringLiteral("Panel_baslik"));
    strip->setFixedHeight(height);
    // The selector matches the object name set above; a new name must be changed in both places,
    // or the band loses its style.
    strip->setStyleSheet(QStringLiteral("#Panel_baslik { background: #e8eef8; border-bottom: 1px solid #8090b0; }"));
    return strip;
}

QLabel* DesignerWindow::newTitleLabel(const QString& title)
{
    auto* label = new QLabel(title);
    label->setObjectName(QStringLiteral("Label_baslik"));
    QFont big = label->font();
    big.setPointSize(14);
    big.setBold(true);
    label->setFont(big);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

Navigator* DesignerWindow::addNavigatorRow(QVBoxLayout* frame, Navigator* navigator)
{
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    navigator->bindKeys(this);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(6, 3, 6, 3);
    row->addWidget(navigator);
    row->addStretch();
    frame->addLayout(row);
    return navigator;
}

void DesignerWindow::showEvent(QShowEvent* event)
{
    Screen::showEvent(event);
    // The flag is set before the hook runs, so a show event raised inside firstShown does not
    // start it again.
    if (!shownOnce_) {
        shownOnce_ = true;
        firstShown();
    }
}

void DesignerWindow::reject()
{
    bool closed = false;
    runReported([&] { closed = closeOpenPanel(); });
    if (!closed)
        Screen::reject();
}

void DesignerWindow::done(int result)
{
    // Nothing is asked or released until the save succeeds, so a refused close leaves the designer
    // usable.
    if (!saveBeforeClose())
        return;
    runReported([this] { askOnClose(); });
    // Released after the questions, which may still need what the designer holds.
    releaseOnClose();
    Screen::done(result);
}

} // namespace ui
