#pragma once

// Program-wide login state and the flags of the users and rights screens.

#include <QString>
#include <QStringList>

#include "platform/app_state.h"

namespace core {

// The administrator has no user record; this name logs in with the password of `g_ayar`.
inline const QString kAdministratorName = QStringLiteral("Yönetici");

// The rights are in force (login at start and the rights switch LOGICAL1 of `g_ayar` both on).
inline constexpr platform::Flag yetki_sistemi_aktif{"yetki_sistemi_aktif"};
// The administrator sees who added and changed rows (login at start and LOGICAL2 both on).
inline constexpr platform::Flag kullanici_islemleri_gorunsun{"kullanici_islemleri_gorunsun"};
// The login prompt runs as the login of the program.
inline constexpr platform::Flag oturum_acma_modu{"oturum_acma_modu"};
// The result of the login prompt and of the administrator check.
inline constexpr platform::Flag sifre_dogru{"sifre_dogru"};
// The recovery question was answered correctly in the forgotten-password dialog.
inline constexpr platform::Flag sifre_sorusu_bilindi{"sifre_sorusu_bilindi"};
// The user screen (TKllnc_F) is showing.
inline constexpr platform::Flag kullanici_formu_acik{"kullanici_formu_acik"};
// The user name a user record had when its edit began.
inline constexpr platform::Slot<QString> eski_kullanici_adi{"eski_kullanici_adi"};

// The key (AUTO_KLLNCNO) of the logged-in user; 0 for the administrator and while nobody is
// logged in. The rights are read by this key.
inline constexpr platform::Slot<qint64> oturum_kullanici_no{"oturum_kullanici_no"};
// The rights of the table of rights the logged-in user lacks (by their names, "S_E", "F_G_tampon",
// "satis_faturasi"). Unset or empty: every right granted, as at the start of the program.
inline constexpr platform::Slot<QStringList> yetkisiz_haklar{"yetkisiz_haklar"};

} // namespace core
