#include "maintenance/forms/maintenance_screens.h"

#include "core/forms/Menu_U.h"

namespace maintenance {

void installMaintenanceScreens(Tmenu_F& menu)
{
    (void)menu;
}

} // namespace maintenance
