// The program's main block: the single-instance guard, the splash form, the data modules, the
// main form and the progress window, then the message loop (the main form runs the start-up when
// it is first shown).

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "core/data/data_modules.h"
#include "core/forms/Menu_U.h"
#include "core/forms/company_screens.h"
#include "core/forms/i_ayar_U.h"
#include "core/record_guard/record_guard.h"
#include "core/forms/islem_U.h"
#include "core/forms/kayit_degisti_U.h"
#include "core/settings/option_loader.h"
#include "maintenance/advice/guarded_application.h"
#include "maintenance/upgrade/program_wiring.h"
#include "core/forms/splash_U.h"
#include "core/startup/globals.h"
#include "core/startup/single_instance_guard.h"
#include "core/forms/users_screens.h"
#include "accounts/forms/accounts_screens.h"
#include "invoices/forms/invoices_screens.h"
#include "maintenance/forms/maintenance_screens.h"
#include "stock/forms/stock_screens.h"
#include "platform/single_instance.h"

namespace {

// The program folder is the executable's folder. KALVEROS_PROGRAM_FOLDER, for tests only, puts
// the program folder (and the single-instance lock) in another folder; the program itself has no
// command-line options and no other environment settings.
QString programFolder()
{
    const QString forTests = qEnvironmentVariable("KALVEROS_PROGRAM_FOLDER");
    if (!forTests.isEmpty())
        return QDir::cleanPath(QFileInfo(forTests).absoluteFilePath());
    return QCoreApplication::applicationDirPath();
}

} // namespace

int main(int argc, char* argv[])
{
    maintenance::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kalveros"));
    QApplication::setOrganizationName(QStringLiteral("kalveros"));

    const QString folder = programFolder();
    const bool testFolder = !qEnvironmentVariableIsEmpty("KALVEROS_PROGRAM_FOLDER");
    platform::SingleInstance instance(core::kApplicationName, testFolder ? folder : QString());
    if (core::refuseSecondInstance(instance))
        return core::kSecondInstanceExitCode;

    auto splash = std::make_unique<Tsplash_F>();
    splash->show();
    splash->repaint();
    QApplication::setApplicationDisplayName(core::program_adi);
    splash->repaint();

    int result = 0;
    {
        core::DataModules modules;
        splash->repaint();

        maintenance::installUpgradeWiring();
        core::RecordChangeGuard recordChangeGuard;  // the deferred actions of the record-changed question
        core::installRecordChangeDialog();

        Tmenu_F* mainForm = nullptr;
        core::StartupServices services;
        services.companySettings = [&mainForm] {
            Ti_ayar_F::Hooks hooks;
            hooks.quickBar = [&mainForm](bool shown) {
                if (mainForm)
                    mainForm->setQuickBarShown(shown);
            };
            Ti_ayar_F screen(core::Data(), core::Data2(), hooks, mainForm);
            screen.exec();
        };
        services.loadProgramOptions = [] { core::prg_ayar_tablosunu_degiskenlerine_ata_ve_kapat(); };
        core::installCompanyScreens(services, mainForm);
        Tmenu_F menu(services);
        mainForm = &menu;
        core::installUsersAndRights(menu);
        stock::installStockScreens(menu);
        accounts::installAccountScreens(menu);
        invoices::installInvoiceScreens(menu);
        maintenance::installMaintenanceScreens(menu);
        menu.startup().formCreate(folder);
        splash->repaint();
        Tislem_F progress;
        ui::ProgressInstaller installProgress(progress);
        splash.reset();

        menu.setRunsStartupWhenShown(true);
        menu.show();
        menu.raise();
        menu.activateWindow();
        result = QApplication::exec();
    }
    return result;
}
