#include "ui/db_check_box.h"

#include <QFocusEvent>

#include "db/field.h"

namespace ui {

DbCheckBox::DbCheckBox(QWidget* parent) : DbCheckBox(QString(), parent) {}

DbCheckBox::DbCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    connect(&link_, &FieldLink::reload, this, &DbCheckBox::loadValue);
    loadValue();
}

void DbCheckBox::bind(db::DataSource* source, const QString& fieldName)
{
    link_.setFieldName(fieldName);
    link_.setDataSource(source);
}

void DbCheckBox::setReadOnlyControl(bool readOnly)
{
    readOnly_ = readOnly;
    loadValue();
}

void DbCheckBox::setShowBlankAsGrayed(bool grayed)
{
    grayed_ = grayed;
    loadValue();
}

void DbCheckBox::loadValue()
{
    const db::Field* f = link_.field();
    if (!f)
        setCheckState(Qt::Unchecked);
    else if (f->isNull())
        setCheckState(grayed_ ? Qt::PartiallyChecked : Qt::Unchecked);
    else
        setCheckState(f->asBoolean() ? Qt::Checked : Qt::Unchecked);
    modified_ = false;
}

void DbCheckBox::nextCheckState()
{
    if (readOnly_ || !link_.edit())
        return;
    // The edit may have shown the record again; toggle from what is shown now.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    modified_ = true;
}

bool DbCheckBox::commitValue()
{
    if (!modified_)
        return true;
    if (committing_)
        return false;
    committing_ = true;
    const bool on = checkState() == Qt::Checked;
    const bool ok = link_.write([on](db::Field& f) { f.setAsBoolean(on); });
    committing_ = false;
    if (ok)
        loadValue();
    return ok;
}

void DbCheckBox::focusOutEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    if (modified_ && !committing_ && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
        !commitValue()) {
        QCheckBox::focusOutEvent(event);
        QMetaObject::invokeMethod(this, [this] { setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
        return;
    }
    QCheckBox::focusOutEvent(event);
}

} // namespace ui
