/*
 * Moves text between a field and a plain text edit. Typing and pasting must first pass
 * editRefused, textChanged then marks the memo modified, and focus loss commits it.
 */
#include "ui/db_memo.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "db/field.h"
#include "ui/edit_keys.h"

namespace ui {

DbMemo::DbMemo(QWidget* parent) : QPlainTextEdit(parent), FieldControl(this)
{
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!loading_)
            modified_ = true;
    });
    loadValue();
}

void DbMemo::loadValue()
{
    loading_ = true;
    const db::Field* f = link_.field();
    const QString shown = f ? f->asString() : QString();
    // Setting the same text again would lose the caret position and the undo history.
    if (shown != toPlainText())
        setPlainText(shown);
    setReadOnly(readOnly_ || !link_.canModify());
    modified_ = false;
    loading_ = false;
}

void DbMemo::keyPressEvent(QKeyEvent* event)
{
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter is tested apart because its text is a control character, which changesText does not
    // count as a change.
    if ((lineBreak || changesText(event)) && editRefused()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DbMemo::insertFromMimeData(const QMimeData* source)
{
    if (editRefused())
        return;
    QPlainTextEdit::insertFromMimeData(source);
}

std::function<void(db::Field&)> DbMemo::assignment()
{
    // The text is copied now, so later changes to the memo do not alter what is written.
    return [typed = toPlainText()](db::Field& f) { f.setAsString(typed); };
}

void DbMemo::focusOutEvent(QFocusEvent* event)
{
    commitOnLeave(event->reason());
    QPlainTextEdit::focusOutEvent(event);
}

} // namespace ui
