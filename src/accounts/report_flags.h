#pragma once

// The names the account reports are registered by while they are shown (ui/shown_screens.h): the
// movement report, the statement and the account list. What the statement's print shows of its
// listing travels as the print's parameter (accounts/forms/yc_hra_U.h, StatementListing).

#include <QString>

#include "platform/app_state.h"
#include "ui/shown_screens.h"

namespace accounts {

KV_SCREEN(rc_hrk_F_ekrani);                // movement report
KV_SCREEN(rc_hra_F_ekrani);                // detailed statement
KV_SCREEN(rc_lst_F_ekrani);                // account list

} // namespace accounts
