#pragma once

// Program-wide flags and values of the account reports: the movement report, the statement and
// the account list.

#include <QString>

#include "platform/app_state.h"

namespace accounts {

KV_FLAG(rc_hrk_F_acik);                    // movement report
KV_FLAG(rc_hra_F_acik);                    // detailed statement
KV_VALUE(double, extre_carino);            // account of the statement's last filter
KV_VALUE(QString, extre_baslangic_tarihi); // its start date ("" when none)
KV_VALUE(QString, extre_baslangic_saati);  // its start time ("" when none)
KV_FLAG(rc_lst_F_acik);                    // account list

} // namespace accounts
