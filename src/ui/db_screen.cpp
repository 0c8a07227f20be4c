/*
 * Wraps a data source in the three closures a closing screen calls: pending, post and cancel. Each
 * one looks up the edited table anew, so a source that has since been destroyed, closed or
 * switched to browsing gives nothing to save.
 */
#include "ui/db_screen.h"

#include <QPointer>

#include "db/data_source.h"
#include "db/table.h"

namespace ui {

namespace {

db::Table* editedTable(const QPointer<db::DataSource>& source)
{
    if (!source || !source->isActive())
        return nullptr;
    auto* table = qobject_cast<db::Table*>(source->dataSet());
    return table && table->isEditing() ? table : nullptr;
}

} // namespace

EditedSource editedSource(db::DataSource& source, const QString& question)
{
    QPointer<db::DataSource> src = &source;
    EditedSource edited;
    edited.pending = [src] { return editedTable(src) != nullptr; };
    edited.post = [src] {
        if (db::Table* t = editedTable(src))
            t->post();
    };
    edited.cancel = [src] {
        if (db::Table* t = editedTable(src))
            t->cancel();
    };
    edited.question = question;
    return edited;
}

} // namespace ui
