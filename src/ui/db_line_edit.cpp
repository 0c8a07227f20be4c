/*
 * Line editors bound to a field, with variants for dates, times and amounts. loadValue carries the
 * field into the control: applyField sets length and alignment, then fieldText picks the editing
 * or the display form. The way back is writeText, which assignment wraps for the shared
 * FieldControl code and which throws ValueError when a variant cannot read the text. Focus drives
 * the switch between the forms, and modified_ keeps a reload on focus changes from overwriting
 * typed text that has not been written.
 */
#include "ui/db_line_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <stdexcept>

#include "db/errors.h"
#include "db/field.h"
#include "db/field_format.h"
#include "ui/edit_keys.h"

namespace ui {

namespace {

constexpr int kNoLimit = 32767;

} // namespace

DbLineEdit::DbLineEdit(QWidget* parent) : QLineEdit(parent), FieldControl(this)
{
    // textEdited is emitted for user changes but not for setText, so loadValue does not come back
    // here as an edit.
    connect(this, &QLineEdit::textEdited, this, &DbLineEdit::userEdited);
    // During construction this reaches the base versions of applyField and fieldText; the variants
    // set their mask, validator or alignment later.
    loadValue();
}

bool DbLineEdit::editingText() const
{
    return hasFocus() && !readOnly_ && link_.canModify();
}

QString DbLineEdit::fieldText(const db::Field& field, bool editing) const
{
    return editing ? field.editText() : field.displayText();
}

void DbLineEdit::writeText(db::Field& field)
{
    field.setAsString(text());
}

// A textual field of size 20 limits typing to 20 characters; size 0, a non-textual field or no
// field gives kNoLimit.
void DbLineEdit::applyField(const db::Field* field)
{
    // Setting the length resets the text and the selection, so only a new one is set.
    const int length = field && field->isTextual() && field->size() > 0 ? field->size() : kNoLimit;
    if (maxLength() != length)
        setMaxLength(length);
    const Qt::Alignment h = field && field->isNumeric() ? Qt::AlignRight : Qt::AlignLeft;
    if (alignment() != (h | Qt::AlignVCenter))
        setAlignment(h | Qt::AlignVCenter);
}

void DbLineEdit::loadValue()
{
    loading_ = true;
    const db::Field* f = link_.field();
    applyField(f);
    const QString shown = f ? fieldText(*f, editingText()) : QString();
    if (shown != text()) {
        // Keep the caret where the user is typing (the edit may begin in the middle of a text).
        const int caret = cursorPosition();
        setText(shown);
        if (hasFocus())
            setCursorPosition(caret);
    }
    // Worked out anew on each load, because the link's answer can change while readOnly_ stays the
    // same.
    setReadOnly(readOnly_ || !link_.canModify());
    modified_ = false;
    loading_ = false;
}

void DbLineEdit::userEdited()
{
    // Changed without a key press (paste from the context menu, a drop): begin the edit now and
    // keep what was typed.
    takeUserChange([this, typed = text()] {
        // The text was copied before the call, since a reload while the edit begins would replace
        // it.
        if (text() != typed)
            setText(typed);
    });
}

void DbLineEdit::keyPressEvent(QKeyEvent* event)
{
    // The refusal is asked only for keys that change text, so moving the caret never triggers it.
    // Accepting the event keeps a refused key from travelling on to the parent.
    if (changesText(event) && editRefused()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

std::function<void(db::Field&)> DbLineEdit::assignment()
{
    // The text is read when the function runs, not when it is made, and the control must still
    // exist then.
    return [this](db::Field& f) { writeText(f); };
}

void DbLineEdit::takeFocusBack()
{
    setFocus(Qt::OtherFocusReason);
    // Selecting comes after the focus change, because focusInEvent may reload the text and lose
    // the selection.
    selectAll();
}

void DbLineEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (!modified_)
        loadValue();
}

void DbLineEdit::focusOutEvent(QFocusEvent* event)
{
    // The value is written before the field is read again; by then the focus is gone, so loadValue
    // shows the display form.
    const bool written = commitOnLeave(event->reason());
    QLineEdit::focusOutEvent(event);
    if (written && !modified_)
        loadValue();
}

DbDateEdit::DbDateEdit(QWidget* parent) : DbLineEdit(parent)
{
    setInputMask(QStringLiteral("00.00.0000; "));
}

QString DbDateEdit::fieldText(const db::Field& field, bool) const
{
    return field.isNull() ? QString() : db::format::dateText(field.asDate());
}

void DbDateEdit::writeText(db::Field& field)
{
    bool blank = false;
    // With a mask, text() drops the blanks: "1 .02.2024" would come back as "1.02.2024".
    // displayText() keeps every position.
    const QString typed = displayText();
    const std::optional<QDate> date = db::format::parseDate(typed, &blank);
    if (blank) {
        field.clear();
        return;
    }
    if (!date)
        throw db::ValueError(field.name(), field.displayLabel(), typed, db::RefusedAs::Date);
    field.setAsDate(*date);
}

void DbDateEdit::applyField(const db::Field*)
{
    // The mask already fixes the length, so the field's size is not consulted.
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

DbTimeEdit::DbTimeEdit(QWidget* parent) : DbLineEdit(parent)
{
    setInputMask(QStringLiteral("00:00:00; "));
}

QString DbTimeEdit::fieldText(const db::Field& field, bool) const
{
    return field.isNull() ? QString() : db::format::timeText(field.asTime());
}

void DbTimeEdit::writeText(db::Field& field)
{
    bool blank = false;
    const QString typed = displayText();
    const std::optional<QTime> time = db::format::parseTime(typed, &blank);
    if (blank) {
        field.clear();
        return;
    }
    if (!time)
        throw db::ValueError(field.name(), field.displayLabel(), typed, db::RefusedAs::Time);
    field.setAsTime(*time);
}

void DbTimeEdit::applyField(const db::Field*)
{
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

DbCurrencyEdit::DbCurrencyEdit(QWidget* parent) : DbLineEdit(parent)
{
    // This only limits the characters: "1,,2" passes too, and readNumber decides when the value is
    // written.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^-?[0-9.,]*$")), this));
}

void DbCurrencyEdit::writeText(db::Field& field)
{
    const QString typed = text().trimmed();
    if (typed.isEmpty()) {
        field.clear();
        return;
    }
    const db::format::NumberReading number = db::format::readNumber(typed);
    if (number.kind != db::format::NumberText::Number)
        throw db::ValueError(field.name(), field.displayLabel(), typed,
                             number.kind == db::format::NumberText::TooLarge ? db::RefusedAs::TooLarge
                                                                             : db::RefusedAs::Number);
    field.setAsFloat(number.value);
}

QString DbCurrencyEdit::fieldText(const db::Field& field, bool editing) const
{
    // Typed without thousands separators unless the field has an edit format of its own.
    if (editing && field.editFormat().isEmpty())
        return field.isNull() ? QString() : db::format::formatGeneral(field.asFloat());
    return DbLineEdit::fieldText(field, editing);
}

void DbCurrencyEdit::applyField(const db::Field*)
{
    if (alignment() != (Qt::AlignRight | Qt::AlignVCenter))
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void DbCurrencyEdit::focusInEvent(QFocusEvent* event)
{
    // Must run first, as its reload would undo the selection made below.
    DbLineEdit::focusInEvent(event);
    // The edit text replaced the shown one; select it unless the user comes back to the caret
    // left here.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
        return;
    selectAll();
    // The press that gave the focus arrives after this event and drops the selection, so it is
    // made again on release.
    selectOnRelease_ = reason == Qt::MouseFocusReason;
}

void DbCurrencyEdit::mouseReleaseEvent(QMouseEvent* event)
{
    DbLineEdit::mouseReleaseEvent(event);
    // The click that entered the edit placed the caret; a drag has chosen a part of its own.
    if (selectOnRelease_ && !hasSelectedText())
        selectAll();
    // Cleared after one release, so later clicks place the caret normally.
    selectOnRelease_ = false;
}

} // namespace ui
