#pragma once

// Program-wide names of the start-up and the main form.

#include <QString>

#include "platform/app_state.h"

namespace core {

inline const QString program_adi = QStringLiteral("KALVEROS PROGRAMI");
inline const QString program_surumu = QStringLiteral("v5.01");
// The application name, also the name of the single-instance lock.
inline const QString kApplicationName = QStringLiteral("QX1");

// True while the main form's start-up steps run (some Parts call it acilis_suruyor); an aborted
// start-up leaves it set.
inline constexpr platform::Flag acilis_devam_ediyor{"acilis_devam_ediyor"};
// Set by whoever closes the program after its own confirmation (also named sormadan_kapat), so
// that the main form's close does not ask again.
inline constexpr platform::Flag programdan_cikis_onaylandi{"programdan_cikis_onaylandi"};
// The company settings open in their first-setup mode.
inline constexpr platform::Flag isyeri_ayarlari_zorunlu{"isyeri_ayarlari_zorunlu"};

// ADI and YETKILISI of the active company, taken at the end of the start-up.
inline constexpr platform::Slot<QString> calisilan_isyeri_adi{"calisilan_isyeri_adi"};
inline constexpr platform::Slot<QString> calisilan_isyeri_yetkilisi{"calisilan_isyeri_yetkilisi"};

// Hand-off codes of the three sides (0: nothing pending).
inline constexpr platform::Slot<int> acilacak_form_no{"acilacak_form_no"};
inline constexpr platform::Slot<int> acilacak_taksit_formu_no{"acilacak_taksit_formu_no"};
inline constexpr platform::Slot<int> acilacak_uretim_formu_no{"acilacak_uretim_formu_no"};

} // namespace core
