#include "ui/field_combo.h"

#include <QFocusEvent>
#include <QWheelEvent>

namespace ui {

FieldCombo::FieldCombo(QWidget* parent) : QComboBox(parent), FieldControl(this)
{
}

void FieldCombo::showPopup()
{
    // Looking at the list changes nothing: the record is put into edit only when an item is
    // chosen, so opening the list and leaving it with Esc leaves no pending change behind.
    if (readOnly_ || !link_.canModify())
        return;
    QComboBox::showPopup();
}

void FieldCombo::focusOutEvent(QFocusEvent* event)
{
    commitOnLeave(event->reason());
    QComboBox::focusOutEvent(event);
}

void FieldCombo::wheelEvent(QWheelEvent* event)
{
    // The wheel does not change the record behind the user's back.
    event->ignore();
}

} // namespace ui
