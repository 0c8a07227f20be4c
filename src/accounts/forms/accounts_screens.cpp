#include "accounts/forms/accounts_screens.h"

#include "core/forms/Menu_U.h"

namespace accounts {

void installAccountScreens(Tmenu_F& menu)
{
    (void)menu;
}

} // namespace accounts
