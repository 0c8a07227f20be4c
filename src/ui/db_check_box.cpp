/*
 * Carries a field's value to a check mark and back. loadValue() paints the field and clears
 * modified_, a click sets modified_ once startEdit() agrees, and assignment() packs the mark into
 * a function that writes it.
 */
#include "ui/db_check_box.h"

#include <QFocusEvent>

#include "db/field.h"

namespace ui {

DbCheckBox::DbCheckBox(QWidget* parent) : DbCheckBox(QString(), parent)
{
}

DbCheckBox::DbCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent), FieldControl(this)
{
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

// A grayed mark counts as not checked, so the first click on a blank field checks it.
void DbCheckBox::nextCheckState()
{
    if (!startEdit())
        return;
    // The edit may have shown the record again; toggle from what is shown now.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    modified_ = true;
}

std::function<void(db::Field&)> DbCheckBox::assignment()
{
    // The mark is read now, so a reload before the function runs cannot change what is written.
    return [on = checkState() == Qt::Checked](db::Field& f) { f.setAsBoolean(on); };
}

void DbCheckBox::focusOutEvent(QFocusEvent* event)
{
    commitOnLeave(event->reason());
    QCheckBox::focusOutEvent(event);
}

} // namespace ui
