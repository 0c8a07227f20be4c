/*
 * Finds the field that should get the focus on a page by walking Qt's focus chain from the page
 * itself. Both searches share reachedByTab(); the tab widget's handler uses the plain first field,
 * not the first typing field.
 */
#include "ui/page_focus.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

namespace ui {

namespace {

// The chain runs through the whole window, hence the ancestor test. isVisibleTo(page) also holds
// for fields on a page not yet shown. A widget with a focus proxy is skipped, such as the line
// edit inside a spin box, so that the outer control is found.
bool reachedByTab(QWidget* page, QWidget* w)
{
    return page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled()
        && w->isVisibleTo(page) && !w->focusProxy();
}

bool takesText(QWidget* w)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return !edit->isReadOnly();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->isEditable();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        return !memo->isReadOnly();
    if (auto* memo = qobject_cast<QTextEdit*>(w))
        return !memo->isReadOnly();
    return qobject_cast<QAbstractSpinBox*>(w) != nullptr;
}

} // namespace

QWidget* firstField(QWidget* page)
{
    if (!page)
        return nullptr;
    // The focus chain is a ring, so coming back to the page means that no field matched.
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain())
        if (reachedByTab(page, w))
            return w;
    return nullptr;
}

QWidget* firstTypingField(QWidget* page)
{
    if (!page)
        return nullptr;
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain())
        if (reachedByTab(page, w) && takesText(w))
            return w;
    return firstField(page);
}

void focusFirstFieldOnPageChange(QTabWidget& pages)
{
    QObject::connect(&pages, &QTabWidget::currentChanged, &pages, [tabs = &pages](int index) {
        // Page changes made while the tab widget is not on the screen, for example during set-up,
        // leave the focus alone.
        if (!tabs->isVisible())
            return;
        if (QWidget* field = firstField(tabs->widget(index)))
            field->setFocus(Qt::OtherFocusReason);
    });
}

} // namespace ui
