/*
 * Carries a typed value from a data-aware control to its field, and finds the caption that names
 * the control when the value is refused. A user change sets modified_; commitValue later hands the
 * subclass's assignment to the link and shows the field again through loadValue. The link's reload
 * signal ends in the same loadValue, even while an edit is being started, which is why the order
 * of steps matters below.
 */
#include "ui/field_control.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QWidget>

#include "db/field.h"

namespace ui {

namespace {

QString labelText(const QLabel* label)
{
    QString text = label->text();
    if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    // "&&" is a written "&", a single "&" marks the mnemonic.
    QString plain;
    // "A&&B" gives "A&B": the first "&" is skipped and the second copied. "&Ad" gives "Ad", and a
    // lone "&" at the end is kept.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        plain += text.at(i);
    }
    return plain.simplified();
}

const QLabel* labelOf(const QLayoutItem* item)
{
    return item ? qobject_cast<const QLabel*>(item->widget()) : nullptr;
}

// The layout, among `layout` and the layouts inside it, that holds `control` itself.
QLayout* layoutHolding(QLayout* layout, const QWidget* control)
{
    if (!layout)
        return nullptr;
    if (layout->indexOf(const_cast<QWidget*>(control)) >= 0)
        return layout;
    // indexOf sees direct items only, so nested layouts are searched in turn; an item that is no
    // layout yields null and ends that branch.
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout* found = layoutHolding(layout->itemAt(i)->layout(), control))
            return found;
    return nullptr;
}

} // namespace

QString controlCaption(const QWidget* control)
{
    if (!control)
        return {};
    // A buddy counts wherever it stands in the window, and wins over a label that is merely placed
    // beside the control.
    for (const QLabel* label : control->window()->findChildren<QLabel*>())
        if (label->buddy() == control)
            return labelText(label);
    QWidget* parent = control->parentWidget();
    QLayout* layout = parent ? layoutHolding(parent->layout(), control) : nullptr;
    if (!layout)
        return {};
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        const auto* label = qobject_cast<const QLabel*>(form->labelForField(const_cast<QWidget*>(control)));
        return label ? labelText(label) : QString();
    }
    const int index = layout->indexOf(const_cast<QWidget*>(control));
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        // Empty cells and spacers are passed over, but another widget ends the search, since a
        // label beyond it belongs to that widget. With a label in column 0, an edit in 1 and the
        // control in 2, the caption is empty.
        for (int c = column - 1; c >= 0; --c) {
            const QLayoutItem* item = grid->itemAtPosition(row, c);
            if (const QLabel* label = labelOf(item))
                return labelText(label);
            if (item && item->widget())
                break;
        }
        return {};
    }
    if (qobject_cast<QBoxLayout*>(layout)) {
        for (int i = index - 1; i >= 0; --i) {
            const QLayoutItem* item = layout->itemAt(i);
            if (const QLabel* label = labelOf(item))
                return labelText(label);
            if (item->widget())
                break;
        }
    }
    return {};
}

FieldControl::FieldControl(QWidget* widget) : widget_(widget)
{
    // With `widget` as context, the connection ends when the widget is destroyed.
    QObject::connect(&link_, &FieldLink::reload, widget, [this] { loadValue(); });
}

void FieldControl::bind(db::DataSource* source, const QString& fieldName)
{
    // The name goes first, so that the reload caused by the new source already finds the right
    // field.
    link_.setFieldName(fieldName);
    link_.setDataSource(source);
}

void FieldControl::setReadOnlyControl(bool readOnly)
{
    readOnly_ = readOnly;
    loadValue();
}

bool FieldControl::startEdit()
{
    return !readOnly_ && link_.edit();
}

std::function<void(db::Field&)> FieldControl::valueOrBlank(const QVariant& value)
{
    return [value](db::Field& f) {
        if (value.isValid())
            f.setValue(value);
        else
            f.clear();
    };
}

bool FieldControl::commitValue()
{
    if (!modified_)
        return true;
    // Handlers run by the write can lead back here; the nested call must not write the same value
    // twice.
    if (committing_)
        return false;
    // Taken first because the write may start an edit, whose reload replaces what the control
    // shows.
    const auto assign = assignment();
    committing_ = true;
    const bool ok = link_.write(assign, [w = widget_] { return controlCaption(w); });
    committing_ = false;
    // modified_ stays set here, so the next leave tries the kept text again.
    if (!ok && keepsRefusedValue())
        return false;
    modified_ = false;
    loadValue();
    return ok;
}

void FieldControl::takeUserChange(const std::function<void()>& keepChange)
{
    if (loading_)
        return;
    // Only a newly started edit reloads the control, so only then is there a change to put back.
    if (!link_.isEditing()) {
        if (!startEdit()) {
            loadValue();
            return;
        }
        keepChange();
    }
    modified_ = true;
}

void FieldControl::takeFocusBack()
{
    widget_->setFocus(Qt::OtherFocusReason);
}

bool FieldControl::commitOnLeave(Qt::FocusReason reason)
{
    if (!modified_ || committing_ || reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason
        || commitValue())
        return true;
    // Queued because the focus is still moving while the focus-out event is handled; the call is
    // dropped if the widget is destroyed first.
    QMetaObject::invokeMethod(
        widget_, [this] { takeFocusBack(); }, Qt::QueuedConnection);
    return false;
}

} // namespace ui
