#include "core/startup/startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "core/company/default_code_lists.h"
#include "core/data/active_company.h"
#include "core/data/data_modules.h"
#include "core/data/program_folders.h"
#include "core/data/table_fields.h"
#include "core/data/table_walk.h"
#include "core/data/template_folder.h"
#include "core/settings/program_options.h"
#include "core/settings/state_words.h"
#include "core/settings/state_words_file.h"
#include "core/settings/state_words_global.h"
#include "core/startup/automatic_backup.h"
#include "core/startup/date_format_check.h"
#include "core/startup/exception_class.h"
#include "core/startup/globals.h"
#include "core/startup/restore_swap.h"
#include "core/startup/upgrade_runner.h"
#include "core/rights/rights.h"
#include "core/users/user_names.h"
#include "core/users/users_globals.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/field_format.h"
#include "db/user_text.h"
#include "core/helpers/maker_contact.h"
#include "core/settings/company_settings.h"
#include "platform/write_access.h"
#include "ui/messages.h"

namespace core {

namespace {

// The company settings as the repair opens them: on their first page.
std::function<void()> onTheirFirstPage(const std::function<void(InvoiceSettingsPage)>& settings)
{
    if (!settings)
        return {};
    return [settings] { settings(InvoiceSettingsPage::None); };
}

const QString kUpdaterFile = QStringLiteral("exe_guncelle.exe");
const QString kHelpFolder = QStringLiteral("Help");

bool hasDatabase(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo::exists(QDir(folder).filePath(QLatin1String(db::Database::kFileName)));
}

void reopenAt(db::Table& table, const db::Database& database)
{
    table.close();
    table.setDatabase(database);
    table.open();
}

bool hasRow(db::Table& table)
{
    return table.isActive() && !table.isEmpty();
}

void missingFolder(const QString& path)
{
    ui::messages().error(QStringLiteral("Hata"),
                         QStringLiteral("Programın Çalışması İçin Gerekli ") + QDir::toNativeSeparators(path)
                             + QStringLiteral(" Dizini Bulunamıyor!"));
}

// Whether the program can write in a data folder: a probe file can be made beside the database,
// and the database and the engine's files beside it (where present) may be written. The database
// itself is only asked about by its path, never opened here: it may already be open in the engine,
// and on POSIX closing any other handle of the file drops every lock the process holds on it (then
// another program that reads the file takes the log for its own and deletes it).
bool writableDataFolder(const QString& folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".yazma-denemesi-XXXXXX")));
    if (!probe.open())
        return false;
    probe.close();
    const QString database = QDir(folder).filePath(QLatin1String(db::Database::kFileName));
    for (const QString& file : {database, database + QStringLiteral("-wal"), database + QStringLiteral("-shm")})
        if (QFileInfo::exists(file) && !platform::mayWrite(file))
            return false;
    return true;
}

void unwritableFolder(const QString& path)
{
    ui::messages().error(QStringLiteral("Hata"),
                         QStringLiteral("Verilerinizin Bulunduğu ") + QDir::toNativeSeparators(path)
                             + QStringLiteral(" Klasörüne Yazılamıyor!\r\rKlasör ya da içindeki veri tabanı salt "
                                              "okunur, yazma izniniz yok ya da disk yalnızca okunabilir durumda. "
                                              "Programı kullanabilmek için bu klasöre yazma izni veriniz ya da "
                                              "verilerinizi yazılabilir bir yere taşıyınız."));
}

void dataHeldAside(const QString& dataRoot, const QString& heldIn)
{
    ui::messages().error(
        QStringLiteral("Hata"),
        QStringLiteral("Verileriniz ") + QDir::toNativeSeparators(heldIn)
            + QStringLiteral(" Klasöründe Duruyor: Geri Yükleme Tamamlanamadı ve Önceki Verileriniz ")
            + QDir::toNativeSeparators(dataRoot)
            + QStringLiteral(" Klasörüne Geri Konulamadı.\r\rBoş Bir Veri Klasörü Oluşturulmadı; Verilerinizde "
                             "Değişiklik Yapılmadı. ")
            + QDir::toNativeSeparators(dataRoot)
            + QStringLiteral(" adında bir dosya varsa onu başka bir yere taşıyınız, program klasörünün yazma "
                             "iznini kontrol edip programı yeniden açınız; program verilerinizi yerine koyar."));
}

// The database-error form's text for a missing template folder (the help form explains it).
QString templateMissingText(const QString& folder)
{
    return QStringLiteral("Hata Mesajı : Programın şablon veritabanı klasörü bulunamadı: ")
        + QDir::toNativeSeparators(folder.isEmpty() ? QStringLiteral("freedb") : folder)
        + QStringLiteral("\r\rHata Sınıfı : FolderError");
}

db::Table* findView(const QString& name)
{
    if (db::Table* t = Data().findTable(name))
        return t;
    return Data2().findTable(name);
}

} // namespace

StartupView::~StartupView() = default;

QString footerLine()
{
    return QStringLiteral("Destek ve İletişim:  ") + core::makerWebAddress() + QStringLiteral("   •   ")
        + core::makerSupportEmail();
}

QString mainCaption()
{
    return QStringLiteral(" VORKANTIS ") + program_adi + QLatin1Char(' ') + program_surumu;
}

Startup::Startup(StartupServices services, StartupView& view)
    : services_(std::move(services)), view_(view), today_([] { return QDate::currentDate(); })
{
}

void Startup::formCreate(const QString& programFolder)
{
    const RestoreSwapResult swap = runPendingRestoreSwap(programFolder, QString::fromLatin1(kDataFolderName));
    for (const QString& message : swap.messages)
        ui::messages().plain(message);
    for (const QString& message : removeStoppedRestoreCopies(programFolder))
        ui::messages().plain(message);
    dataHeldIn_ = swap.dataHeldIn;
    setProgramFolders(ProgramFolders::forProgramFolder(programFolder));
}

ShowEnd Startup::formShow()
{
    platform::appState().setFlag(acilis_devam_ediyor, true);
    view_.setMainCaption(mainCaption());
    try {
        return showSteps();
    } catch (const db::Abort&) {
        return ShowEnd::Failed;
    } catch (const std::exception& e) {
        reportError(e);
        return ShowEnd::Failed;
    }
}

ShowEnd Startup::showSteps()
{
    TData& data = Data();
    const ProgramFolders& folders = programFolders();

    // Every start makes or repairs tables from the template: without it no table is opened and the
    // start stops at the database-error help form.
    if (!hasDatabase(folders.freedb_klasoru)) {
        tum_tablolari_kapat();
        databaseErrorForm(templateMissingText(folders.freedb_klasoru));
        return ShowEnd::TemplateMissing;
    }

    // The root tables; at the very first start the data root is made from the template, never while
    // the data lie in a folder of a restore swap that could not be finished.
    if (!dataHeldIn_.isEmpty() && !QFileInfo(folders.data_klasoru).isDir()) {
        dataHeldAside(folders.data_klasoru, dataHeldIn_);
        return ShowEnd::FolderMissing;
    }
    if (services_.lowRoomWarning)
        services_.lowRoomWarning(QFileInfo(folders.data_klasoru).isDir() ? folders.data_klasoru
                                                                         : folders.program_klasoru);
    ensureDataRoot(folders.data_klasoru, folders.freedb_klasoru);
    if (!writableDataFolder(folders.data_klasoru)) {
        unwritableFolder(folders.data_klasoru);
        return ShowEnd::FolderReadOnly;
    }
    if (services_.settleDataRoot)
        services_.settleDataRoot(folders.data_klasoru);
    db::Database root = db::Database::open(folders.data_klasoru);
    ensureUniqueUserNames(root);
    reopenAt(data.aktif(), root);
    reopenAt(data.isyeri(), root);

    if (!data.isyeri().isEmpty()) {
        // Companies but none active (the active one was deleted): the user chooses one; company
        // tables are never opened without a company.
        if (activeCompanyCode(data).isEmpty()) {
            if (services_.companyChooser)
                services_.companyChooser();
            if (activeCompanyCode(data).isEmpty())
                return ShowEnd::NoCompany;
        }
        // A company database that cannot be opened at all (damaged, not a database, unreadable)
        // is an opening error like those of the loop: the help form, and start-up stops.
        try {
            pointCompanyOptions();
        } catch (const db::Abort&) {
            throw;
        } catch (const std::exception& e) {
            tum_tablolari_kapat();
            databaseErrorForm(QStringLiteral("Hata Mesajı : ") + QString::fromUtf8(e.what()) + QStringLiteral("\r\r")
                              + QStringLiteral("Hata Sınıfı : ") + exceptionClassName(e));
            return ShowEnd::LoopAborted;
        }
    } else if (!firstStart()) {
        return ShowEnd::NoCompany;
    }
    takeActiveCompanyNames();

    // Folder checks.
    if (!QFileInfo(folders.data_klasoru).isDir()) {
        missingFolder(folders.data_klasoru);
        return ShowEnd::FolderMissing;
    }
    const QString code = activeCompanyCode(data);
    const QString companyFolder = folders.companyFolder(code);
    if (companyFolder.isEmpty() || !QFileInfo(companyFolder).isDir()) {
        missingFolder(companyFolder.isEmpty() ? folders.data_klasoru + QLatin1Char('/') + code : companyFolder);
        return ShowEnd::FolderMissing;
    }
    if (!writableDataFolder(companyFolder)) {
        tum_tablolari_kapat();
        unwritableFolder(companyFolder);
        return ShowEnd::FolderReadOnly;
    }

    loop_ = runLoop(LoopKind::Startup);
    if (loop_.end == LoopEnd::Aborted)
        return ShowEnd::LoopAborted;

    takeActiveCompanyNames();
    db::Table& settings = data.i_ayar();
    if (hasRow(settings)) {
        MenuPictures pictures;
        pictures.bigPicture = settings.fieldByName("MENU_RESIM_YOLU").asString();
        pictures.smallPicture = appearanceSettings(settings).sidePicture;
        pictures.stretch = settings.fieldByName("MENU_RESIM_ORTALA_UZAT").asBoolean();
        pictures.transparent = settings.fieldByName("MENU_RESIM_TRANSPARENT").asBoolean();
        if (!pictures.bigPicture.isEmpty() || !pictures.smallPicture.isEmpty())
            view_.applyMenuPictures(pictures);
    }
    fatstate_ini_yaz();
    fatstate_ini_oku(data);
    view_.setQuickBarShown(appearanceSettings(settings).quickAccessBar);
    view_.showFooter(footerLine());
    if (services_.lockMenus)
        services_.lockMenus();
    platform::appState().setFlag(acilis_devam_ediyor, false);
    moveUpdaterFile();
    started_ = true;
    return ShowEnd::Completed;
}

bool Startup::firstStart()
{
    TData& data = Data();
    db::Table& companies = data.isyeri();
    companies.insert();
    if (services_.companyCard)
        services_.companyCard(false);
    if (companies.isEditing())
        companies.cancel(); // the card was left without saving: no half-made row stays behind
    const int rows = companies.recordCount();
    if (rows == 0)
        return false;
    if (rows == 1) {
        companies.first();
        isyerini_aktif_yap(data);
    } else if (services_.companyChooser) {
        services_.companyChooser();
    }
    const QString code = activeCompanyCode(data);
    const QString companyFolder = programFolders().companyFolder(code);
    if (code.isEmpty())
        return false;
    if (companyFolder.isEmpty())
        throw NoActiveCompanyError(QStringLiteral("Çalışılan işyerinin klasör adı geçersiz: \"%1\"").arg(code));

    const db::Database root = db::Database::open(programFolders().data_klasoru);
    const db::Database company = db::Database::open(companyFolder);
    for (db::Table* table : {&data.g_ayar(), &data.i_ayar(), &Data2().prg_ayar()})
        table->close();
    data.g_ayar().setDatabase(root);
    data.i_ayar().setDatabase(company);
    Data2().prg_ayar().setDatabase(company);
    data.g_ayar().open();
    Data2().prg_ayar().open();
    data.i_ayar().open();
    // The program options of the new company hold from this run on, as after a restart (the
    // spreadsheet exports' decimal note and number format among them). Loading closes the options
    // table: it is opened again for the settings that follow.
    if (services_.loadProgramOptions) {
        services_.loadProgramOptions();
        if (!Data2().prg_ayar().isActive())
            Data2().prg_ayar().open();
    }
    if (services_.companySettings) {
        platform::FlagGuard firstSetup(isyeri_ayarlari_zorunlu);
        services_.companySettings(InvoiceSettingsPage::None);
    }
    if (services_.welcome)
        services_.welcome();
    return true;
}

void Startup::pointCompanyOptions()
{
    const QString folder = programFolders().companyFolder(activeCompanyCode(Data()));
    if (!hasDatabase(folder))
        return; // the folder check reports it
    db::Table& options = Data2().prg_ayar();
    options.close();
    options.setDatabase(db::Database::open(folder));
    if (services_.loadProgramOptions)
        services_.loadProgramOptions();
}

LoopResult Startup::runLoop(LoopKind kind)
{
    LoopServices loop;
    loop.repair = [this] {
        StartupRepairRequest request;
        request.silent = true;
        request.keepTablesOpen = true;
        request.balancesAfterUncleanCloseOnly = true;
        request.openCompanySettings = onTheirFirstPage(services_.companySettings);
        startupRepair()(request);
    };
    loop.runStep = services_.upgradeStep ? services_.upgradeStep : upgradeStepRunner();
    loop.closeDataset = [](const QString& name) {
        if (db::Table* table = findView(name))
            table->close();
    };
    loop.closeAllTables = [] { tum_tablolari_kapat(); };
    loop.databaseErrorForm = [this](const QString& text) { databaseErrorForm(text); };
    return runRepairAndUpgradeLoop(kind, loop);
}

void Startup::takeActiveCompanyNames()
{
    TData& data = Data();
    if (locateActiveCompany(data)) {
        platform::AppState& state = platform::appState();
        state.setValue(calisilan_isyeri_adi, data.isyeri().fieldByName("ADI").asString());
        state.setValue(calisilan_isyeri_yetkilisi, data.isyeri().fieldByName("YETKILISI").asString());
    }
    if (hasRow(data.aktif()))
        view_.showActiveCompany(data.aktif().fieldByName("ADI").asString(),
                                data.aktif().fieldByName(company_row_fields::kActiveWarningLine).asString());
    else
        view_.showActiveCompany(QString(), QString());
}

void Startup::moveUpdaterFile()
{
    const QDir program(programFolders().program_klasoru);
    const QString updater = program.filePath(kUpdaterFile);
    if (!QFileInfo::exists(updater))
        return;
    const QString helpCopy = program.filePath(kHelpFolder + QLatin1Char('/') + kUpdaterFile);
    if (!QFileInfo::exists(helpCopy)) {
        QDir().mkpath(program.filePath(kHelpFolder));
        QFile::copy(updater, helpCopy);
    }
    QFile::remove(updater);
}

void Startup::reportError(const std::exception& error)
{
    if (services_.applicationError)
        services_.applicationError(error);
    else
        ui::messages().error(QStringLiteral("Hata"), db::userText(QString::fromUtf8(error.what())));
}

void Startup::databaseErrorForm(const QString& text)
{
    if (services_.databaseErrorForm)
        services_.databaseErrorForm(text);
    else
        ui::messages().error(QStringLiteral("VERİTABANINIZ AÇILIRKEN HATA OLUŞTU"), text);
}

// ---- Activation ---------------------------------------------------------------------------

void Startup::formActivate()
{
    if (!started_ || activating_)
        return;
    activating_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{activating_};
    try {
        activationSteps();
    } catch (const db::Abort&) {
    } catch (const std::exception& e) {
        reportError(e);
    }
}

void Startup::activationSteps()
{
    TData& data = Data();
    settingsRow();
    // Today as the program writes dates; a text of another form is told (and its help page opened).
    checkDateFormat(db::format::dateText(QDate::currentDate()));
    if (!backupFoldersSettled_ && services_.settleBackupFolders) {
        backupFoldersSettled_ = true;
        services_.settleBackupFolders();
    }
    automaticBackup();
    const bool loginAtStart = data.g_ayar().fieldByName("ACILISTA_SIFRELEMEAKTIF").asBoolean();
    if (!loginAtStart && services_.dailyRatePrompt)
        services_.dailyRatePrompt();
    if (appearanceSettings(data.i_ayar()).mainFormMaximised)
        view_.maximise();
    if (!view_.userLoggedIn() && loginAtStart && services_.login) {
        try {
            services_.login();
        } catch (...) {
            // a failed login leaves the menus locked; the prompt comes back at the next activation
        }
    }
    // Users of an older data root that share a name are reported to the administrator.
    if (!loginAtStart || loggedInUserName() == kAdministratorName)
        reportSharedUserNames();
    seedDefaultCodeLists();
}

void Startup::settingsRow()
{
    db::Table& settings = Data().g_ayar();
    if (!settings.isEmpty()) {
        db::Field& version = settings.fieldByName(general_setting_fields::kVersionLastRun);
        if (version.asString() != program_surumu) {
            settings.edit();
            version.setAsString(program_surumu);
            settings.post();
        }
        return;
    }
    const QDir program(programFolders().program_klasoru);
    const QString backups = program.filePath(QStringLiteral("backups"));
    QDir().mkpath(backups);
    settings.append();
    settings.fieldByName("YEDEKLENECEKDIZIN").setAsString(QDir::toNativeSeparators(backups));
    settings.fieldByName("OTOMATIKYEDEKLEME_AKTIF").setAsBoolean(true);
    settings.fieldByName("YEDEKLEMEARALIGI").setAsInteger(1);
    settings.fieldByName("AYNITARIHLIYEDEKTEUYAR").setAsBoolean(true);
    settings.fieldByName("TUMUNUYEDEKLE").setAsBoolean(true);
    settings.fieldByName(general_setting_fields::kVersionMade).setAsString(program_surumu);
    settings.fieldByName(general_setting_fields::kVersionLastRun).setAsString(program_surumu);
    settings.post();
}

void Startup::automaticBackup()
{
    // The activation right after the automatic backup was offered must not offer it once more (a
    // backup that failed, or one still copying beside the user, leaves the date, so it is still due).
    if (backupWindowJustClosed_) {
        backupWindowJustClosed_ = false;
        return;
    }
    db::Table& settings = Data().g_ayar();
    const db::Field& last = settings.fieldByName("SONYEDEKTARIHI");
    const bool due = automaticBackupDue(
        settings.fieldByName("OTOMATIKYEDEKLEME_AKTIF").asBoolean(), last.isNull() ? QDate() : last.asDate(),
        int(settings.fieldByName("YEDEKLEMEARALIGI").asInteger()), today_(), backupOfferedThisRun_);
    if (!due)
        return;
    backupOfferedThisRun_ = true;
    if (services_.automaticBackup) {
        services_.automaticBackup();
        backupWindowJustClosed_ = true;
    }
}

void Startup::seedDefaultCodeLists()
{
    TData& data = Data();
    db::Table& settings = data.i_ayar();
    if (appearanceSettings(settings).defaultsSeeded)
        return;
    try {
        varsayilan_birimleri_ekle(data);
        varsayilan_cari_gruplarini_ekle(data);
    } catch (...) {
        // seeded or not, the company is marked as seeded (as the settings row says)
    }
    if (!settings.isEditing())
        settings.edit();
    settings.fieldByName(company_fields::kDefaultsSeeded).setAsBoolean(true);
    settings.post();
}

// ---- Company commands ---------------------------------------------------------------------

void Startup::companyCard(bool favouritesPage)
{
    if (services_.companyCard)
        services_.companyCard(favouritesPage);
    takeActiveCompanyNames();
    if (started_ && activeCompanyCode(Data()).isEmpty())
        activeCompanyDeleted();
}

void Startup::activeCompanyDeleted()
{
    // No table or screen goes on working on the deleted company: every table is closed, the root
    // tables are opened again and the chooser opens at once (it cannot be left without a company;
    // without companies it has one made on the card).
    tum_tablolari_kapat();
    const db::Database root = db::Database::open(programFolders().data_klasoru);
    reopenAt(Data().aktif(), root);
    reopenAt(Data().isyeri(), root);
    takeActiveCompanyNames();
    if (services_.companyChooser)
        services_.companyChooser();
    takeActiveCompanyNames();
    if (activeCompanyCode(Data()).isEmpty())
        return;
    if (services_.loadProgramOptions)
        services_.loadProgramOptions();
    varsayilan_birimleri_ekle(Data());
    varsayilan_cari_gruplarini_ekle(Data());
}

void Startup::chooseCompany()
{
    if (!services_.companyChooser)
        return;
    services_.companyChooser();
    takeActiveCompanyNames();
    if (services_.loadProgramOptions)
        services_.loadProgramOptions();
    varsayilan_birimleri_ekle(Data());
    varsayilan_cari_gruplarini_ekle(Data());
}

void Startup::repair(bool silent, bool keepTablesOpen)
{
    StartupRepairRequest request;
    request.silent = silent;
    request.keepTablesOpen = keepTablesOpen;
    request.openCompanySettings = onTheirFirstPage(services_.companySettings);
    const StartupRepair run = startupRepair();
    try {
        run(request);
    } catch (const db::Abort&) {
    } catch (const std::exception& e) {
        reportError(e);
    }
    takeActiveCompanyNames();
}

} // namespace core
