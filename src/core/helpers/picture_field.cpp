/*
 * Reads and changes the picture path and display switches of a table's current row, along with the
 * program-wide choice of what a click on a picture does. The row setters go through edited() and
 * do not post, so the caller has to post or cancel the row. The click choice is posted at once;
 * its stored text becomes an action through pictureActionOfChoice.
 */
#include "core/helpers/picture_field.h"

#include <QFileInfo>

#include "core/data/data_modules.h"

namespace core {

namespace {

db::Table& edited(db::Table& table)
{
    // A row already being edited or inserted is left in that state, so its pending changes stay
    // together.
    if (!table.isEditing())
        table.edit();
    return table;
}

} // namespace

QString existingPicturePath(db::Table& table, const PictureFields& fields, bool insertedCounts)
{
    // An empty table still passes while it is being edited, which lets a first row show its
    // picture before it is posted.
    if (!table.isActive() || (table.isEmpty() && !table.isEditing()))
        return {};
    if (!insertedCounts && table.state() == db::DataSetState::Insert)
        return {};
    const QString path = table.fieldByName(fields.path).asString();
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

PictureMenuState pictureMenuState(db::Table& table, const PictureFields& fields)
{
    PictureMenuState state;
    if (!table.isActive() || (table.isEmpty() && !table.isEditing()))
        return state;
    // Inserted rows count here by default, so a picture chosen for a new row can be acted on
    // before saving.
    state.fileActions = !existingPicturePath(table, fields).isEmpty();
    state.transparentChecked = table.fieldByName(fields.transparent).asBoolean();
    state.stretchChecked = table.fieldByName(fields.stretch).asBoolean();
    return state;
}

PictureAction pictureActionOfChoice(const QString& choice)
{
    if (choice == QLatin1String("1"))
        return PictureAction::Load;
    if (choice == QLatin1String("2"))
        return PictureAction::Remove;
    if (choice == QLatin1String("3"))
        return PictureAction::ToggleTransparent;
    if (choice == QLatin1String("4"))
        return PictureAction::ToggleStretch;
    if (choice == QLatin1String("5"))
        return PictureAction::ShowPath;
    return PictureAction::None;
}

QString pictureClickChoice(TData& data)
{
    db::Table& settings = data.g_ayar();
    if (!settings.isActive() || settings.isEmpty())
        return {};
    return settings.fieldByName("LOGOVEYAFOTOYA_TIKLANINCA").asString();
}

void setPictureClickChoice(TData& data, int choice)
{
    // The number is stored unchecked: 7 would be kept as "7" and later read as
    // PictureAction::None.
    db::Table& settings = edited(data.g_ayar());
    settings.fieldByName("LOGOVEYAFOTOYA_TIKLANINCA").setAsString(QString::number(choice));
    settings.post();
}

void setPicturePath(db::Table& table, const PictureFields& fields, const QString& path)
{
    edited(table).fieldByName(fields.path).setAsString(path);
}

void removePicture(db::Table& table, const PictureFields& fields)
{
    edited(table).fieldByName(fields.path).clear();
}

void togglePictureTransparent(db::Table& table, const PictureFields& fields)
{
    db::Field& f = edited(table).fieldByName(fields.transparent);
    f.setAsBoolean(!f.asBoolean());
}

void setPictureStretch(db::Table& table, const PictureFields& fields, bool stretch)
{
    edited(table).fieldByName(fields.stretch).setAsBoolean(stretch);
}

} // namespace core
