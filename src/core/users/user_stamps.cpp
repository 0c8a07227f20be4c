/*
 * Combines two switches of the current settings record with the login name in the application
 * state, reading them afresh on each call.
 */
#include "core/users/user_stamps.h"

#include "core/data/data_modules.h"
#include "core/rights/rights.h"
#include "core/settings/program_options.h"
#include "core/users/users_globals.h"
#include "db/table.h"

namespace core {

bool userStampsShown(TData& data)
{
    db::Table& settings = data.g_ayar();
    // Without a settings record the answer is no, even for the administrator.
    if (!settings.isActive() || settings.isEmpty())
        return false;
    return settings.fieldByName(general_setting_fields::kShowRecordUsers).asBoolean()
        && settings.fieldByName("ACILISTA_SIFRELEMEAKTIF").asBoolean()
        && platform::appState().value(kullanici_adi) == kAdministratorName;
}

} // namespace core
