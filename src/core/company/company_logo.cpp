#include "core/company/company_logo.h"

#include <QFileInfo>

#include "core/data/data_modules.h"

namespace core {

namespace {

db::Field& field(const db::Table& table, const char* name)
{
    return table.fieldByName(QLatin1String(name));
}

bool hasRow(db::Table& table)
{
    return table.isActive() && !table.isEmpty();
}

bool activeCompanyAndRows(TData& data)
{
    db::Table& aktif = data.aktif();
    db::Table& isyeri = data.isyeri();
    return hasRow(aktif) && field(aktif, "AKTIFISYERINO").asFloat() > 0 && isyeri.isActive() && isyeri.recordCount() > 0;
}

QString storedChoice(TData& data)
{
    db::Table& settings = data.g_ayar();
    return hasRow(settings) ? field(settings, "LOGOVEYAFOTOYA_TIKLANINCA").asString() : QString();
}

db::Table& editedCompany(TData& data)
{
    db::Table& isyeri = data.isyeri();
    if (!isyeri.isEditing())
        isyeri.edit();
    return isyeri;
}

} // namespace

LogoMenuState logoMenuState(TData& data)
{
    LogoMenuState state;
    db::Table& isyeri = data.isyeri();
    if (isyeri.isActive() && (!isyeri.isEmpty() || isyeri.isEditing())) {
        const QString path = field(isyeri, "LOGO_YOLU").asString();
        state.fileActions = !path.isEmpty() && QFileInfo(path).isFile();
        state.transparentChecked = field(isyeri, "LOGO_TRANSPARENT").asBoolean();
        state.stretchChecked = field(isyeri, "LOGO_ORTALA_UZAT").asBoolean();
    }
    state.clickMenuEnabled = activeCompanyAndRows(data);
    if (state.clickMenuEnabled)
        state.clickChoice = storedChoice(data);
    return state;
}

LogoAction logoClickAction(TData& data)
{
    if (!activeCompanyAndRows(data))
        return LogoAction::Load;
    const QString choice = storedChoice(data);
    if (choice == QLatin1String("1"))
        return LogoAction::Load;
    if (choice == QLatin1String("2"))
        return LogoAction::Remove;
    if (choice == QLatin1String("3"))
        return LogoAction::ToggleTransparent;
    if (choice == QLatin1String("4"))
        return LogoAction::ToggleStretch;
    if (choice == QLatin1String("5"))
        return LogoAction::ShowPath;
    return LogoAction::None;
}

void setLogoPath(TData& data, const QString& path)
{
    field(editedCompany(data), "LOGO_YOLU").setAsString(path);
}

void removeLogo(TData& data)
{
    field(editedCompany(data), "LOGO_YOLU").clear();
}

void toggleLogoTransparent(TData& data)
{
    db::Field& f = field(editedCompany(data), "LOGO_TRANSPARENT");
    f.setAsBoolean(!f.asBoolean());
}

void setLogoStretch(TData& data, bool stretch)
{
    field(editedCompany(data), "LOGO_ORTALA_UZAT").setAsBoolean(stretch);
}

void setLogoClickChoice(TData& data, int choice)
{
    db::Table& settings = data.g_ayar();
    if (!settings.isEditing())
        settings.edit();
    field(settings, "LOGOVEYAFOTOYA_TIKLANINCA").setAsString(QString::number(choice));
    settings.post();
}

} // namespace core
