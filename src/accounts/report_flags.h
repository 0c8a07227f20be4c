#pragma once

// Program-wide flags and values of the account reports: the movement report, the statement and
// the account list.

#include <QString>

#include "platform/app_state.h"
#include "ui/shown_screens.h"

namespace accounts {

KV_SCREEN(rc_hrk_F_ekrani);                // movement report (the screen names: ui/shown_screens.h)
KV_SCREEN(rc_hra_F_ekrani);                // detailed statement
KV_VALUE(double, extre_carino);            // account of the statement's last filter
KV_VALUE(QString, extre_baslangic_tarihi); // its start date ("" when none)
KV_VALUE(QString, extre_baslangic_saati);  // its start time ("" when none)
KV_SCREEN(rc_lst_F_ekrani);                // account list

} // namespace accounts
