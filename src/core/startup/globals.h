#pragma once

// Program-wide names of the start-up and the main form.

#include <QString>

#include "core/startup/hand_off.h"
#include "platform/app_state.h"

namespace core {

inline const QString program_adi = QStringLiteral("KALVEROS PROGRAMI");
inline const QString program_surumu = QStringLiteral("v5.01");
// The application name, also the name of the single-instance lock.
inline const QString kApplicationName = QStringLiteral("QX1");

// True while the main form's start-up steps run (some Parts call it acilis_suruyor); an aborted
// start-up leaves it set.
KV_FLAG(acilis_devam_ediyor);
// Close without asking (the exception handler and the database-error form call it sormadan_kapat):
// set by whoever closes the program after its own confirmation or on its own (the exit command, the
// exception handler after an upgrade, the database-error form before an outside tool), so that the
// main form's close does not ask "Programdan Çıkmak İstiyor Musunuz?".
KV_FLAG(programdan_cikis_onaylandi);
// The company settings open in their first-setup mode.
KV_FLAG(isyeri_ayarlari_zorunlu);

// ADI and YETKILISI of the active company, taken at the end of the start-up.
KV_VALUE(QString, calisilan_isyeri_adi);
KV_VALUE(QString, calisilan_isyeri_yetkilisi);

} // namespace core
