/*
 * Fills the start-up's company hooks: the integrator passwords' store, the company card and the
 * company chooser. Each form is built on the stack and run modally inside its hook, so the
 * pointers and references it is lent last long enough.
 */
#include "core/forms/company_screens.h"

#include <QAction>
#include <memory>

#include "core/company/integrator_password.h"
#include "core/data/data_modules.h"
#include "core/forms/Menu_U.h"
#include "core/forms/isyeri_U.h"
#include "core/forms/secim_U.h"
#include "platform/secret_store.h"

namespace core {

void installCompanyScreens(StartupServices& services, Tmenu_F*& mainForm)
{
    // The keyring (or the secrets file) is opened the first time a password is needed, not at start.
    setIntegratorSecretStore([] {
        // Made once, on the first call, and kept until the program ends; callers get a pointer
        // they must not delete.
        static std::unique_ptr<platform::SecretStore> store = platform::createSecretStore();
        return store.get();
    });

    // Captures the caller's pointer variable by reference, so that variable must outlive the
    // hooks.
    services.companyCard = [&mainForm](bool favouritesPage) {
        Tisyeri_F::Hooks hooks;
        // "E-İşlemler Bilgilendirme" is the main menu's command of the same name.
        if (QAction* command = mainForm ? mainForm->action(QStringLiteral("E_islemler_Bilgilendirme")) : nullptr)
            hooks.eDocumentInformation = [command] { command->trigger(); };
        Tisyeri_F card(Data(), hooks, favouritesPage, mainForm);
        card.exec();
    };
    services.companyChooser = [&mainForm] {
        ChooserEnvironment environment;
        environment.view = mainForm;
        if (mainForm) {
            Startup& startup = mainForm->startup();
            environment.runLoop = [&startup] { return startup.runLoop(LoopKind::Chooser); };
            // Copied only when set, so an absent hook stays empty in the chooser's environment.
            if (const auto& settings = startup.services().companySettings)
                environment.companySettings = [settings] { settings(InvoiceSettingsPage::None); };
            if (const auto& card = startup.services().companyCard)
                environment.companyCard = [card] { card(false); };
        }
        Tsecim_F chooser(Data(), Data2(), environment, mainForm);
        chooser.exec();
    };
}

} // namespace core
