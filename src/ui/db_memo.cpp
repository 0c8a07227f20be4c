#include "ui/db_memo.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "db/field.h"
#include "ui/edit_keys.h"

namespace ui {

DbMemo::DbMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    connect(&link_, &FieldLink::reload, this, &DbMemo::loadValue);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!loading_)
            modified_ = true;
    });
    loadValue();
}

void DbMemo::bind(db::DataSource* source, const QString& fieldName)
{
    link_.setFieldName(fieldName);
    link_.setDataSource(source);
}

void DbMemo::setReadOnlyControl(bool readOnly)
{
    readOnly_ = readOnly;
    loadValue();
}

void DbMemo::loadValue()
{
    loading_ = true;
    const db::Field* f = link_.field();
    const QString shown = f ? f->asString() : QString();
    if (shown != toPlainText())
        setPlainText(shown);
    setReadOnly(readOnly_ || !link_.canModify());
    modified_ = false;
    loading_ = false;
}

bool DbMemo::startEdit()
{
    return !readOnly_ && link_.edit();
}

void DbMemo::keyPressEvent(QKeyEvent* event)
{
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if ((lineBreak || changesText(event)) && !link_.isEditing() && !startEdit()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DbMemo::insertFromMimeData(const QMimeData* source)
{
    if (!link_.isEditing() && !startEdit())
        return;
    QPlainTextEdit::insertFromMimeData(source);
}

bool DbMemo::commitValue()
{
    if (!modified_)
        return true;
    if (committing_)
        return false;
    committing_ = true;
    const QString typed = toPlainText();
    const bool ok = link_.write([&typed](db::Field& f) { f.setAsString(typed); });
    committing_ = false;
    if (ok)
        loadValue();
    return ok;
}

void DbMemo::focusOutEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    if (modified_ && !committing_ && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
        !commitValue()) {
        QPlainTextEdit::focusOutEvent(event);
        QMetaObject::invokeMethod(this, [this] { setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
        return;
    }
    QPlainTextEdit::focusOutEvent(event);
}

} // namespace ui
