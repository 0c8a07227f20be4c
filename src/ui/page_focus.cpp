#include "ui/page_focus.h"

#include <QTabWidget>
#include <QWidget>

namespace ui {

QWidget* firstField(QWidget* page)
{
    if (!page)
        return nullptr;
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && w->isVisibleTo(page)
            && !w->focusProxy())
            return w;
    }
    return nullptr;
}

void focusFirstFieldOnPageChange(QTabWidget& pages)
{
    QObject::connect(&pages, &QTabWidget::currentChanged, &pages, [tabs = &pages](int index) {
        if (!tabs->isVisible())
            return;
        if (QWidget* field = firstField(tabs->widget(index)))
            field->setFocus(Qt::OtherFocusReason);
    });
}

} // namespace ui
