#include "ui/field_control.h"

#include <QWidget>

#include "db/field.h"

namespace ui {

FieldControl::FieldControl(QWidget* widget) : widget_(widget)
{
    QObject::connect(&link_, &FieldLink::reload, widget, [this] { loadValue(); });
}

void FieldControl::bind(db::DataSource* source, const QString& fieldName)
{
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
    if (committing_)
        return false;
    const auto assign = assignment();
    committing_ = true;
    const bool ok = link_.write(assign);
    committing_ = false;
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
    if (!modified_ || committing_ || reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason ||
        commitValue())
        return true;
    QMetaObject::invokeMethod(widget_, [this] { takeFocusBack(); }, Qt::QueuedConnection);
    return false;
}

} // namespace ui
