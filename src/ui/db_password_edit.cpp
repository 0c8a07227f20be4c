#include "ui/db_password_edit.h"

#include "db/dataset.h"
#include "db/field.h"
#include "platform/password_hash.h"

namespace ui {

DbPasswordEdit::DbPasswordEdit(QWidget* parent) : DbLineEdit(parent)
{
    setEchoMode(QLineEdit::Password);
    setMaxLength(platform::kMaxPasswordLength);
}

QString DbPasswordEdit::fieldText(const db::Field& field, bool) const
{
    // A value that differs from the stored one was typed in this edit and is not saved yet.
    const bool typed = field.dataSet().isEditing() && !field.isNull() && field.value() != field.oldValue();
    return typed ? field.asString() : QString();
}

void DbPasswordEdit::writeText(db::Field& field)
{
    if (!text().isEmpty())
        field.setAsString(text());
}

void DbPasswordEdit::applyField(const db::Field*)
{
    if (maxLength() != platform::kMaxPasswordLength)
        setMaxLength(platform::kMaxPasswordLength);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace ui
