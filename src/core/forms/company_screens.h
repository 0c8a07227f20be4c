#pragma once

// The program's company screens wired into the start-up: the company card (Tisyeri_F) and the
// company chooser (Tsecim_F) as StartupServices hooks (and with them the main menu's "&İşyeri
// Kaydı" and "&Çalışılan İşyeri"), and the secret store that keeps the integrator passwords.

#include "core/startup/startup_services.h"

class Tmenu_F;

namespace core {

// `mainForm` is filled by the caller once the main form exists; the hooks read it when they run.
void installCompanyScreens(StartupServices& services, Tmenu_F*& mainForm);

} // namespace core
