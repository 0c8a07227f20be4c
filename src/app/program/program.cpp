/*
 * Puts the running program together in one constructor and takes it apart in one destructor.
 * Construction goes in stages: table rules and locale, the data modules, the application-wide
 * handlers, the start-up services, the main form, and then the screen openers that attach to that
 * form. Many of the installed lambdas reach the form through a pointer slot in Parts that stays
 * null until the form is made, so they can be created before it. The destructor clears the
 * exception hooks and removes the windows while the data modules still exist. emptyHooks reads the
 * installed services back and names the ones left unset.
 */
#include "app/program/program.h"

#include <QAction>
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QUrl>
#include <exception>
#include <memory>

#include "accounts/forms/accounts_screens.h"
#include "app/program/table_rules.h"
#include "core/data/data_modules.h"
#include "core/data/open_tables.h"
#include "core/data/table_rules.h"
#include "core/data/program_folders.h"
#include "core/data/table_walk.h"
#include "core/forms/Menu_U.h"
#include "core/forms/about_U.h"
#include "core/forms/company_screens.h"
#include "core/forms/i_ayar_U.h"
#include "core/forms/ia_fd1_U.h"
#include "core/forms/islem_U.h"
#include "core/forms/kayit_degisti_U.h"
#include "core/forms/users_screens.h"
#include "core/record_guard/record_guard.h"
#include "core/settings/option_loader.h"
#include "core/startup/upgrade_runner.h"
#include "core/startup/welcome.h"
#include "core/settings/state_words_global.h"
#include "designs/forms/designs_screens.h"
#include "edocs/forms/e_fatura_bilgilendirme.h"
#include "edocs/forms/e_islem_U.h"
#include "edocs/integrator_service.h"
#include "edocs/send_checks.h"
#include "transfer/forms/transfer_screens.h"
#include "invoices/edoc_commands.h"
#include "instalments/forms/instalment_screens.h"
#include "invoices/forms/invoices_screens.h"
#include "labels/forms/label_screens.h"
#include "maintenance/advice/exception_advice.h"
#include "maintenance/advice/guarded_application.h"
#include "maintenance/forms/hata_cozumu_U.h"
#include "maintenance/forms/help_screens.h"
#include "maintenance/forms/maintenance_screens.h"
#include "maintenance/forms/restore_from_backup.h"
#include "maintenance/repair/automatic_repair.h"
#include "maintenance/repair/company_session.h"
#include "maintenance/upgrade/program_wiring.h"
#include "platform/app_state.h"
#include "platform/numeric_locale.h"
#include "production/forms/production_screens.h"
#include "stock/forms/stock_screens.h"
#include "ui/label_marks.h"
#include "ui/alt_letters.h"
#include "ui/errors.h"
#include "ui/open_file.h"
#include "webshop/forms/webshop_screens.h"
#include "ui/progress.h"

namespace app {

namespace {

// Asks the first data module before the second, so a name known to both gives the table of the
// first. The result may be null, and the caller has to test it.
db::Table* findView(const QString& name)
{
    if (db::Table* view = core::Data().findTable(name))
        return view;
    return core::Data2().findTable(name);
}

// The e-document screen behind the sales invoice's commands, against the integrator's addresses of
// the program's settings.
void installEDocuments()
{
    edocs::setIntegratorEndpoints(edocs::endpointsFromSettings());
    invoices::EDocumentCommands commands;
    // The invoices side has a Refusal type of its own, so the lambda copies the four values
    // across. A default-made Refusal is the answer when edocs finds nothing to refuse.
    commands.check = [](double fatno) {
        invoices::EDocumentCommands::Refusal out;
        // Two databases are passed because fatura is a company table while isyeri is catalogued as
        // a table of the data root.
        const std::optional<edocs::SendRefusal> refusal =
            edocs::sendRefusal(core::Data().fatura().database(), core::Data().isyeri().database(), fatno,
                               core::hesap_kelimeleri().word(6));
        if (refusal)
            out = {refusal->title, refusal->text, refusal->line, refusal->showSpecialPanel};
        return out;
    };
    // Unlike check, this one works on values handed in by the caller, with no invoice number and
    // no database passed on.
    commands.checkContent = [](const QVariantMap& header, const QStringList& units, const QStringList& unitNames) {
        invoices::EDocumentCommands::Refusal out;
        if (const std::optional<edocs::SendRefusal> refusal = edocs::contentRefusal(header, units, unitNames))
            out = {refusal->title, refusal->text, refusal->line, refusal->showSpecialPanel};
        return out;
    };
    commands.send = &edocs::runEDocumentSend;
    commands.userQuery = &edocs::runEInvoiceUserQuery;
    invoices::setEDocumentCommands(std::move(commands));
    // The parent window is looked up when the query runs, not when it is installed, so the dialog
    // belongs to whichever modal window is open at that moment.
    accounts::setAccountEInvoiceQuery([](bool details) {
        edocs::runAccountEInvoiceQuery(core::Data().cari(), details, QApplication::activeModalWidget());
    });
}

} // namespace

void installSubsystems()
{
    platform::useCNumericLocale();
    core::setTableRulesInstaller(&installAllTableRules);
    maintenance::installStartupRepair();
}

// The static pointer is set only after a translator has loaded and been installed. A second call
// therefore returns true without installing another, and after a failed call the next one tries
// again.
bool loadQtTranslations()
{
    static QTranslator* translator = nullptr;
    if (translator)
        return true;
    // The application object becomes the owner, so it has to exist before this call. A candidate
    // that fails to load is deleted at once instead of staying with the application until it ends.
    auto* candidate = new QTranslator(QCoreApplication::instance());
    if (!candidate->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete candidate;
        return false;
    }
    QCoreApplication::installTranslator(candidate);
    translator = candidate;
    return true;
}

// Declared in the order they are made; they go in the reverse order.
struct Program::Parts {
    core::DataModules modules; // every table's rules come with the modules
    core::RecordChangeGuard recordChangeGuard;
    // A plain pointer beside the owning menu member. Lambdas made before the form hold a reference
    // to this slot, and Parts lives on the heap, so the slot keeps its address for as long as the
    // program object lives.
    Tmenu_F* mainForm = nullptr;
    std::unique_ptr<Tmenu_F> menu;
    std::unique_ptr<Tislem_F> progress;
    // Made from the window in progress, so it is declared after it and has to go before it.
    std::unique_ptr<ui::ProgressInstaller> installProgress;
};

// The subsystems are installed before the parts: the data modules attach the table rules when made.
Program::Program(const QString& programFolder, const std::function<void()>& step)
    : parts_([] {
          // The work sits in a lambda inside the initialiser because the constructor body would be
          // too late: parts_, and the data modules with it, is already made by then.
          installSubsystems();
          return std::make_unique<Parts>();
      }())
{
    // Calling an empty std::function throws, and step is empty by default, so the wrapper tests it
    // first.
    auto repaint = [&step] {
        if (step)
            step();
    };
    // The result is dropped on purpose of start-up: without the translation files Qt falls back to
    // its built-in texts and the program still starts.
    loadQtTranslations();
    ui::installUnusedAltLetterGuard();
    ui::installRoomForMarks();
    repaint();

    maintenance::installUpgradeWiring();
    maintenance::installApplicationExceptionHandler();
    core::installRecordChangeDialog();
    installEDocuments();

    // A reference to the slot, not a copy of its present null value. The lambdas below are created
    // before the form and have to see the pointer that is stored later.
    Tmenu_F*& mainForm = parts_->mainForm;
    core::StartupServices services;
    services.companySettings = [&mainForm](core::InvoiceSettingsPage page) {
        Ti_ayar_F::Hooks hooks;
        hooks.quickBar = [&mainForm](bool shown) {
            if (mainForm)
                mainForm->setQuickBarShown(shown);
        };
        hooks.invoiceDefaults = [&mainForm] {
            Tia_fd1_F::Hooks defaults;
            // Giving up the search returns nullopt. After a choice the number is read from the
            // current row of cari_2, so this relies on findAccount leaving that view on the chosen
            // account.
            defaults.findAccount = []() -> std::optional<qint64> {
                if (!accounts::findAccount(QApplication::activeModalWidget()))
                    return std::nullopt;
                return core::Data().cari_2().fieldByName("AUTO_CARINO").asInteger();
            };
            // Triggers the main menu's own command, found by its name, so the cards open the same
            // way as from the menu. Without a form, or without such a command, nothing happens.
            defaults.currencyCards = [&mainForm] {
                if (QAction* command = mainForm ? mainForm->action(QStringLiteral("DvizKayd1")) : nullptr)
                    command->trigger();
            };
            Tia_fd1_F screen(core::Data(), defaults, QApplication::activeModalWidget());
            screen.exec();
        };
        Ti_ayar_F screen(core::Data(), core::Data2(), hooks, page, mainForm);
        screen.exec();
    };
    services.loadProgramOptions = [] { core::prg_ayar_tablosunu_degiskenlerine_ata_ve_kapat(); };
    services.welcome = [] { core::askWelcomeQuestion(); };
    services.applicationError = [](const std::exception& error) { maintenance::handleApplicationException(error); };
    // One environment serves the database-error form, the maintenance screens and the help
    // screens. The members left empty here stay so for the screens; the error form fills in
    // dataRoot on a copy of its own.
    const maintenance::HelpFormEnvironment help{
        .programFolder = programFolder,
        .dataRoot = {},
        .launcher = nullptr,
        .closeAllTables = [] { core::tum_tablolari_kapat(); },
        .keepOpenTables =
            [] {
                // Records which tables are open now and returns a function that opens them again
                // later. The shared pointer keeps that record alive in every copy of the function.
                auto open = std::make_shared<const core::OpenTables>(core::OpenTables::now());
                return std::function<void()>([open] { open->reopen(); });
            },
        .closeMainForm =
            [&mainForm] {
                if (mainForm)
                    mainForm->close();
            },
        .openAbout =
            [&mainForm] {
                Tabout_F about(mainForm);
                about.exec();
            },
        .today = {},
        .restoreFromBackup =
            [programFolder](QWidget* parent) {
                // The data folder is asked for at each call, while the program folder is copied
                // into the lambda, because the lambda outlives the constructor and its reference
                // parameter.
                return maintenance::restoreFromPickedBackup(core::Data(), programFolder,
                                                            core::programFolders().data_klasoru, parent);
            },
    };
    // help is a local of the constructor, so it is captured by value. The data root is filled in
    // when an error is shown, which gives the folder in use at that time.
    services.databaseErrorForm = [help, &mainForm](const QString& text) {
        maintenance::HelpFormEnvironment environment = help;
        environment.dataRoot = core::programFolders().data_klasoru;
        maintenance::showDatabaseErrorHelpText(text, environment, mainForm);
    };
    // Receives the services object from which the form is made just after, so it has to run first.
    // mainForm is still null at this point.
    core::installCompanyScreens(services, mainForm);

    parts_->menu = std::make_unique<Tmenu_F>(services);
    Tmenu_F& menu = *parts_->menu;
    // From here on the lambdas above find a live form. Before this line they skip their work or
    // pass a null parent.
    mainForm = &menu;

    maintenance::ExceptionHandlerHooks hooks;
    // An empty company folder is reported as no folders at all, so the handler does not receive a
    // set that is only half filled.
    hooks.folders = []() -> std::optional<maintenance::UpgradeFolders> {
        const maintenance::UpgradeFolders folders = core::upgradeFolders();
        if (folders.companyFolder.isEmpty())
            return std::nullopt;
        return folders;
    };
    hooks.deactivateDataSet = [](const QString& name) {
        if (db::Table* view = findView(name))
            view->close();
    };
    hooks.closeMainForm = [&menu] { menu.close(); };
    hooks.openFile = [](const QString& path) { return ui::openWithDesktop(path); };
    hooks.programFolder = programFolder;
    maintenance::setExceptionHandlerHooks(std::move(hooks));

    // The installers need the form itself, and they all run before formCreate below, which thus
    // finds the screen openers in place.
    core::installUsersAndRights(menu);
    stock::installStockScreens(menu);
    accounts::installAccountScreens(menu);
    invoices::installInvoiceScreens(menu);
    designs::installDesignScreens(menu);
    labels::installLabelScreens(menu);
    instalments::installInstalmentScreens(menu);
    production::installProductionScreens(menu);
    transfer::installTransferScreens(menu);
    maintenance::installMaintenanceScreens(menu, help);
    maintenance::installHelpScreens(menu, help);
    edocs::installEDocumentInformation(menu);
    // "Siteden Bilgi Al" repairs the buffer tables first, without the question.
    webshop::installWebShopScreens(menu, [] {
        platform::appState().setFlag(maintenance::otomatik_duzeltme_sessiz, true);
        maintenance::OtomatikHataDzelt(core::Data(), core::Data2(), {{}, maintenance::BalanceCheck::AfterUncleanClose});
    });
    menu.startup().formCreate(programFolder);
    repaint();

    parts_->progress = std::make_unique<Tislem_F>();
    parts_->installProgress = std::make_unique<ui::ProgressInstaller>(*parts_->progress);
}

// leaveCompany runs first, while the form and the data modules are still there. The modules go
// last, with parts_, after this body has ended.
Program::~Program()
{
    // The program closes cleanly: the company it worked on loses its in-use mark, so the next start
    // does not check its balances in full. An error on its way out of the program is no clean close.
    if (std::uncaught_exceptions() == 0)
        maintenance::leaveCompany();
    // The hooks point at the main form: none outlives it.
    maintenance::setExceptionHandlerHooks({});
    parts_->installProgress.reset();
    parts_->progress.reset();
    parts_->menu.reset();
    // Lambdas that still refer to the slot find null from here on and not a deleted form.
    parts_->mainForm = nullptr;
}

Tmenu_F& Program::mainForm()
{
    return *parts_->menu;
}

// An empty list means that everything tested here is set. A std::function counts as set when it
// holds a target, whatever that target does.
QStringList Program::emptyHooks() const
{
    QStringList empty;
    const core::StartupServices& s = parts_->menu->startup().services();
    const std::pair<const char*, bool> startup[] = {
        {"companyCard", bool(s.companyCard)},
        {"companyChooser", bool(s.companyChooser)},
        {"companySettings", bool(s.companySettings)},
        {"loadProgramOptions", bool(s.loadProgramOptions)},
        {"welcome", bool(s.welcome)},
        {"databaseErrorForm", bool(s.databaseErrorForm)},
        {"applicationError", bool(s.applicationError)},
        {"automaticBackup", bool(s.automaticBackup)},
        {"settleBackupFolders", bool(s.settleBackupFolders)},
        {"lowRoomWarning", bool(s.lowRoomWarning)},
        {"dailyRatePrompt", bool(s.dailyRatePrompt)},
        {"login", bool(s.login)},
        {"lockMenus", bool(s.lockMenus)},
    };
    for (const auto& [name, set] : startup)
        if (!set)
            empty << QString::fromLatin1(name);
    // The upgrade step is no member of the start-up services, so it is asked for separately.
    if (!core::upgradeStepInstalled())
        empty << QStringLiteral("upgradeStep");
    const maintenance::ExceptionHandlerHooks& h = maintenance::exceptionHandlerHooks();
    const std::pair<const char*, bool> handler[] = {
        {"exception.folders", bool(h.folders)},
        {"exception.deactivateDataSet", bool(h.deactivateDataSet)},
        {"exception.closeMainForm", bool(h.closeMainForm)},
        {"exception.openFile", bool(h.openFile)},
        {"exception.programFolder", !h.programFolder.isEmpty()},
    };
    for (const auto& [name, set] : handler)
        if (!set)
            empty << QString::fromLatin1(name);
    if (!ui::hasErrorHandler())
        empty << QStringLiteral("errorHandler");
    const invoices::EDocumentCommands& e = invoices::eDocumentCommands();
    // One name stands for three commands: it is added once, whichever of them is missing.
    if (!e.check || !e.send || !e.userQuery)
        empty << QStringLiteral("invoice.eDocument");
    return empty;
}

} // namespace app
