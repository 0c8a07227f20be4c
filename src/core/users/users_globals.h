#pragma once

// Program-wide login state and the flags of the users and rights screens.

#include <QString>
#include <QStringList>

#include "platform/app_state.h"

namespace core {

// The administrator has no user record; this name logs in with the password of `g_ayar`.
inline const QString kAdministratorName = QStringLiteral("Yönetici");

// The rights are in force (login at start and the rights switch LOGICAL1 of `g_ayar` both on).
KV_FLAG(yetki_sistemi_aktif);
// The user name a user record had when its edit began.
KV_VALUE(QString, eski_kullanici_adi);

// The key (AUTO_KLLNCNO) of the logged-in user; 0 for the administrator and while nobody is
// logged in. The rights are read by this key.
KV_VALUE(qint64, oturum_kullanici_no);
// The rights of the table of rights the logged-in user lacks (by their names, "S_E", "F_G_tampon",
// "satis_faturasi"). Unset or empty: every right granted, as at the start of the program.
KV_VALUE(QStringList, yetkisiz_haklar);

} // namespace core
