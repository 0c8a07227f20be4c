/*
 * Shows the caller's text as a warning and gives true only while the table is being edited.
 */
#include "core/record_guard/unsaved_refusal.h"

#include "db/dataset.h"
#include "ui/messages.h"

namespace core {

bool refusedWhileEditing(const db::DataSet& table, const QString& text)
{
    if (!table.isEditing())
        return false;
    ui::messages().warning(QStringLiteral("Uyarı"), text);
    return true;
}

} // namespace core
