#include "ui/progress_window.h"

#include <algorithm>

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace ui {

ProgressWindow::ProgressWindow(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      label_(new QLabel(this)),
      bar_(new QProgressBar(this))
{
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    QFont bold = label_->font();
    bold.setBold(true);
    label_->setFont(bold);
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    bar_->setTextVisible(false);
    bar_->setRange(0, 10);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_, 1);
    layout->addWidget(bar_);
}

void ProgressWindow::setLabel(const QString& text)
{
    label_->setText(text);
}

void ProgressWindow::setMaximum(int maximum)
{
    bar_->setRange(0, std::max(0, maximum));
}

void ProgressWindow::setPosition(int position)
{
    // The bar shows positions outside its range as the nearest end rather than resetting.
    bar_->setValue(std::clamp(position, bar_->minimum(), bar_->maximum()));
    position_ = position;
}

int ProgressWindow::maximum() const
{
    return bar_->maximum();
}

int ProgressWindow::position() const
{
    return position_;
}

void ProgressWindow::show()
{
    QWidget::show();
    raise();
    refresh();
}

void ProgressWindow::hide()
{
    QWidget::hide();
}

bool ProgressWindow::isShown() const
{
    return isVisible();
}

void ProgressWindow::refresh()
{
    // repaint() paints at once without running the event loop; the guard keeps a paint that
    // calls back into refresh() from nesting.
    if (painting_ || !isVisible())
        return;
    painting_ = true;
    repaint();
    painting_ = false;
}

} // namespace ui
