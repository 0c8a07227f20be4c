/*
 * Repairs the active company's database in two stages. The first recreates the replaceable tables
 * from the freedb template and adds missing later tables and indexes, in one transaction; the
 * second, once the company's tables are open again, recomputes balances that disagree with their
 * movements. OtomatikHataDzelt runs both and finds the company through the root tables it reopens
 * first. Two flags in the application state tell it whether to stay silent and whether to leave
 * tables open; the startup callback sets them just before the call.
 */
#include "maintenance/repair/automatic_repair.h"

#include <QDir>
#include <QFileInfo>

#include "accounts/balance_check.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/datasets.h"
#include "core/data/active_company.h"
#include "core/data/data_modules.h"
#include "core/data/program_folders.h"
#include "core/data/table_walk.h"
#include "core/settings/company_settings.h"
#include "core/startup/globals.h"
#include "core/startup/upgrade_runner.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/transaction.h"
#include "maintenance/backup/full_disk.h"
#include "maintenance/help/database_help.h"
#include "maintenance/repair/company_session.h"
#include "maintenance/upgrade/schema_change.h"
#include "maintenance/upgrade/upgrade_plan.h"
#include "stock/balance_check.h"
#include "ui/messages.h"

namespace maintenance {

namespace {

const QString kQuestion = QStringLiteral(
    "Bu İşlemi Yapmadan Önce Bilgilerinizi Yedek Almanız Önerilir.\r\rDevam Etmek İstediğinizden Emin Misiniz?");
const QString kSuccess = QStringLiteral(
    "Otomatik Hata Düzeltme İşlemi Başarıyla Gerçekleştirildi.\r\rBu iletiden sonra Hata Mesajı alırsanız "
    "\"Yedekten Bilgi Alım\" yöntemini kullanınınız.");

// Clears both caller flags when the repair ends, whichever way.
class CallerFlagsReset {
public:
    // A destructor also covers a refused question and an exception. A flag left set would make the
    // next repair, one the user asked for, run without its question.
    ~CallerFlagsReset()
    {
        platform::appState().setFlag(otomatik_duzeltme_sessiz, false);
        platform::appState().setFlag(otomatik_duzeltme_tablolari_kapatma, false);
    }
};

bool hasDatabase(const QString& folder)
{
    // The folder alone is not enough, the database file must be in it. The empty name is refused
    // first because QDir("") means the current directory.
    return !folder.isEmpty() && QFileInfo::exists(QDir(folder).filePath(QLatin1String(db::Database::kFileName)));
}

// Opens `aktif` and `isyeri` at the data root and stands `isyeri` on the active company; false when
// they cannot be opened.
bool reopenRootTables(core::TData& data)
{
    try {
        // Both tables are closed before they are pointed at the freshly opened root database.
        // After a failure they may be left closed, and the caller then skips the renewal.
        data.aktif().close();
        data.isyeri().close();
        const db::Database root = db::Database::open(core::programFolders().data_klasoru);
        data.aktif().setDatabase(root);
        data.isyeri().setDatabase(root);
        data.aktif().open();
        data.isyeri().open();
    } catch (const db::Error&) {
        return false;
    }
    core::locateActiveCompany(data);
    return true;
}

// Closes every view of both modules that stands on the table.
void closeViewsOf(core::TData& data, core::TData2& data2, const QString& table)
{
    // The casts give the two modules a common pointer type for the list. Names are compared
    // without case, so a view on "CARI" is closed for "cari" too.
    for (core::DataModule* module : {static_cast<core::DataModule*>(&data), static_cast<core::DataModule*>(&data2)})
        for (db::Table* view : module->tables())
            if (db::Database::tableNameOf(view->tableName()).compare(table, Qt::CaseInsensitive) == 0)
                view->close();
}

bool isCompanyTable(const db::TableDef& table)
{
    return core::catalogue::folderOf(table) == core::catalogue::Folder::Company;
}

// Replaces the buffer and report tables and adds the missing later tables, in one transaction on
// the company database: either every table is done or none.
void renewTables(core::TData& data, core::TData2& data2, const db::Database& templateDb, db::Database& company,
                 RepairResult& result)
{
    // Closes the views first, so none is left standing on a dropped table. Only the definition
    // comes from the template; no rows are copied, neither from there nor from the table being
    // replaced. The hasTable test lets the same steps serve a table that is not there yet.
    auto fromTemplate = [&](const QString& name) {
        closeViewsOf(data, data2, name);
        if (company.hasTable(name))
            company.dropTable(name);
        db::TableDef def = templateDb.tableDef(name);
        def.fileName = name;
        company.createTable(def);
    };

    // Names are gathered in locals and handed to result after commit(), so an exception on the way
    // cannot leave result naming work that was undone.
    QStringList replaced;
    QStringList added;
    QStringList indexes;
    db::Transaction transaction(company);
    for (const db::TableDef& table : core::catalogue::allTables()) {
        if (!isCompanyTable(table) || !core::catalogue::isReplacedByRepair(table))
            continue;
        // Tested before fromTemplate, which drops the company's table before it asks the template
        // for the definition.
        if (!templateDb.hasTable(table.name()))
            throw db::Error(QStringLiteral("%1: şablonda yok").arg(table.name()));
        fromTemplate(table.name());
        replaced << table.name();
    }
    // Later tables and indexes are added only where all three main tables exist. A database with
    // cari and stok but no fatura gets its replaceable tables renewed and nothing more.
    const bool realCompany = company.hasTable(QStringLiteral("cari")) && company.hasTable(QStringLiteral("stok"))
        && company.hasTable(QStringLiteral("fatura"));
    if (realCompany) {
        for (const TableGroup& group : laterTableGroups()) {
            // The test table speaks for its group: with u_hrkt present, none of that group's seven
            // tables is looked at; with it missing, each of the seven is checked by itself.
            if (company.hasTable(group.test))
                continue;
            for (const QString& name : group.tables) {
                if (company.hasTable(name))
                    continue; // a table that is there keeps its rows
                if (!templateDb.hasTable(name))
                    throw db::Error(QStringLiteral("%1: şablonda yok").arg(name));
                fromTemplate(name);
                added << name;
            }
        }
        // Indexes of later releases that a company upgraded before them lacks (the stock-index
        // step): made where missing or different, the views of their table closed first.
        for (const upgrade::Action& action : upgrade::stockIndexActions()) {
            // An index that is already current is skipped, so a second repair in a row does not
            // rebuild it.
            if (!company.hasTable(action.table) || upgrade::indexIsCurrent(company, action.table, action.index))
                continue;
            closeViewsOf(data, data2, action.table);
            upgrade::rebuildIndex(company, action.table, action.index);
            indexes << action.table + QLatin1Char('.') + action.index;
        }
    }
    transaction.commit();
    result.replacedTables = replaced;
    result.addedTables = added;
    result.madeIndexes = indexes;
}

bool hasBalanceTables(const db::Database& company)
{
    // Tested first, so that no table is looked up through an invalid database.
    if (!company.isValid())
        return false;
    for (const char* name : {"stok", "s_hrkt", "sh_bky", "cari", "c_hrkt", "bakiye"})
        if (!company.hasTable(QString::fromLatin1(name)))
            return false;
    return true;
}

// Recomputes the balances that disagree with their movements and says which.
void repairBalances(core::TData& data, RepairResult& result)
{
    const stock::BalanceCheckReport stockReport = stock::repairStockBalances(data);
    const accounts::AccountBalanceReport accountReport = accounts::repairAccountBalances();
    result.recomputedBalances = stockReport.lines + accountReport.lines;
    // No differences means no message. When there are some, the message appears in a silent run as
    // well, since silent is not passed here.
    if (result.recomputedBalances.isEmpty())
        return;
    // Limits the message, not the result. With 23 lines the first 20 are shown and the tail says 3
    // more; with exactly 20 there is no tail.
    constexpr qsizetype kListed = 20;
    QString text = QStringLiteral("Hareketleriyle Uyuşmayan Bakiyeler Bulundu ve Hareketlerden Yeniden Hesaplandı.")
        + QStringLiteral("\r\r")
        + QStringLiteral("Stok Alt Kırım Bakiyesi: %1\rStok Kartı Toplamı: %2\rCari Bakiyesi: %3")
              .arg(stockReport.variantsRecomputed)
              .arg(stockReport.cardsRecomputed)
              .arg(accountReport.recomputed)
        + QStringLiteral("\r\r") + result.recomputedBalances.mid(0, kListed).join(QStringLiteral("\r"));
    if (result.recomputedBalances.size() > kListed)
        text += QStringLiteral("\r... ve %1 kayıt daha").arg(result.recomputedBalances.size() - kListed);
    ui::messages().information(QStringLiteral("Bilgi"), text);
}

void showFailure(const QString& detail)
{
    // A full disk is said as such, with what to free, not in the engine's words.
    const QString dataRoot = core::programFolders().data_klasoru;
    // An unreadable settings table counts as no backup folder here. Without a value from
    // fullDiskStartText the general text below is used.
    if (const std::optional<QString> full =
            fullDiskStartText(dataRoot, readBackupFolder(dataRoot).value_or(QString()), detail)) {
        ui::messages().warning(QStringLiteral("Hata"), *full);
        return;
    }
    QString text = kRepairFailedText;
    if (!detail.isEmpty())
        text += QStringLiteral("\r\r") + detail;
    ui::messages().warning(QStringLiteral("Hata"), text);
}

} // namespace

const std::vector<TableGroup>& laterTableGroups()
{
    // Built once on first use, so the returned reference stays valid. Each test table must also be
    // in its own group's list; otherwise it would never be created and every repair would find the
    // group missing again.
    static const std::vector<TableGroup> groups = {
        {QStringLiteral("barbilgi"), {QStringLiteral("barbilgi")}},
        {QStringLiteral("bardzyn"), {QStringLiteral("bardzyn")}},
        {QStringLiteral("e_entegre"), {QStringLiteral("e_entegre")}},
        {QStringLiteral("prg_ayar"), {QStringLiteral("prg_ayar")}},
        {QStringLiteral("s_barkod"), {QStringLiteral("s_barkod")}},
        {QStringLiteral("u_hrkt"),
         {QStringLiteral("ru_tmp"), QStringLiteral("ruh_tmp"), QStringLiteral("u_grup"), QStringLiteral("u_hrkt"),
          QStringLiteral("u_tmp"), QStringLiteral("uh_tmp"), QStringLiteral("uretim")}},
        {QStringLiteral("u_plani"), {QStringLiteral("u_plani")}},
    };
    return groups;
}

// Failures are reported in silent runs too; silent leaves out only the opening question and the
// success message. A refused question returns the default result before any table is closed.
RepairResult OtomatikHataDzelt(core::TData& data, core::TData2& data2, const RepairServices& services)
{
    // Declared before anything can return. The flags are copied into locals below, so clearing
    // them at the end does not affect this run.
    CallerFlagsReset resetFlags;
    platform::AppState& state = platform::appState();
    const bool silent = state.flag(otomatik_duzeltme_sessiz);
    const bool keepTablesOpen = state.flag(otomatik_duzeltme_tablolari_kapatma);
    RepairResult result;

    if (!silent) {
        const ui::Answer answer =
            ui::messages().show({QStringLiteral("UYARI"), kQuestion, ui::Icon::Warning, ui::Buttons::YesNoCancel});
        // No and Cancel are treated alike.
        if (answer != ui::Answer::Yes)
            return result;
    }
    // Even when the tables stay open, renewTables still closes the views of each table it
    // replaces.
    if (!keepTablesOpen)
        core::tum_tablolari_kapat(data, data2);

    const core::ProgramFolders& folders = core::programFolders();
    const bool rootOpen = reopenRootTables(data);
    // The code is read through the root tables, so it is asked for only when they opened.
    const QString code = rootOpen ? core::activeCompanyCode(data) : QString();
    const QString companyFolder = folders.companyFolder(code);
    if (rootOpen && !companyFolder.isEmpty()) {
        // Both databases are checked before the first change, the template ahead of the company.
        if (!hasDatabase(folders.freedb_klasoru)) {
            ui::messages().warning(
                QStringLiteral("freedb isimli Klasör Bulunamadı!"),
                QDir::toNativeSeparators(folders.freedb_klasoru) + QStringLiteral(" klasörü bulunamadı.")
                    + QStringLiteral("\r")
                    + QStringLiteral("Lütfen \"Başlat->Ayarlar->Denetim Masası->Program Ekle/Kaldır\" penceresinden "
                                     "VORKANTIS programınızı kaldırarak, yeniden kurulum yapınız."));
            db::abort();
        }
        if (!hasDatabase(companyFolder)) {
            ui::messages().warning(QStringLiteral("İletişim Kurun!"),
                                   QDir::toNativeSeparators(companyFolder) + QStringLiteral(" klasörü bulunamadı.")
                                       + QStringLiteral("\r")
                                       + QStringLiteral("Lütfen VORKANTIS ile bağlantıya geçiniz."));
            db::abort();
        }
        // Set before the renewal starts, so it stays set when the renewal fails. CallerFlagsReset
        // does not clear it.
        state.setFlag(tampon_tablolar_yenilendi, true);
        try {
            const db::Database templateDb = db::Database::open(folders.freedb_klasoru);
            db::Database company = db::Database::open(companyFolder);
            renewTables(data, data2, templateDb, company, result);
            result.outcome = RepairOutcome::Repaired;
        } catch (const std::exception& e) {
            result.outcome = RepairOutcome::Failed;
            result.error = QString::fromUtf8(e.what());
            // A failed renewal is undone as a whole, so the result must not name tables or indexes
            // as made.
            result.replacedTables.clear();
            result.addedTables.clear();
            result.madeIndexes.clear();
            showFailure(result.error);
        }
        // Speaks for the table stage only: the balance check is still to come and can turn the
        // outcome into Failed.
        if (result.outcome == RepairOutcome::Repaired && !silent)
            ui::messages().warning(QStringLiteral("Bilgi"), kSuccess);
    } else {
        // The active company cannot be read, or none is set: nothing can be repaired.
        result.outcome = RepairOutcome::Failed;
        // The two causes are told apart here alone: the error stays empty when the root tables
        // could not be opened. The user sees the same message for both.
        result.error = rootOpen ? QStringLiteral("Çalışılan işyeri seçilmemiş.") : QString();
        ui::messages().warning(QStringLiteral("Hata"), kRepairFailedText);
    }

    // Done after a failed repair too, so that the program tries to go on with its tables open.
    core::locateActiveCompany(data);
    core::tablolari_isyerine_gore_ac(data, data2);

    const db::Database opened = data.s_hrkt().database();
    // The loops' repair takes the company as this run's at once (setting its in-use mark), so a
    // crash from here on is noticed at the next start.
    const bool checkDue = services.balanceCheck == BalanceCheck::Always || companyBalanceCheckDue(opened);
    // Balances are left alone when the renewal failed or one of the six tables is missing.
    if (checkDue && result.outcome == RepairOutcome::Repaired && hasBalanceTables(opened)) {
        try {
            repairBalances(data, result);
            // Reached only when repairBalances returned normally; after an exception the check is
            // not recorded as done.
            companyBalancesChecked(opened);
        } catch (const db::Abort&) {
            // Abort has its own handler ahead of std::exception, so it reaches the caller and is
            // not turned into a Failed result. The pages are released here because rethrowing
            // skips the release further down.
            opened.releaseCachedPages();
            throw;
        } catch (const std::exception& e) {
            // The renewed tables are already committed at this point, so their lists stay in the
            // result and only the outcome and error change.
            result.outcome = RepairOutcome::Failed;
            result.error = QString::fromUtf8(e.what());
            showFailure(result.error);
        }
        // The check read every movement: the pages it left in the cache are not what the screens
        // read next, and would keep the program at several times its usual memory while it idles.
        opened.releaseCachedPages();
    }

    db::Table& settings = data.i_ayar();
    // isEmpty() comes first, so no field is read from a table without a row. One missing symbol is
    // enough.
    const bool symbolsMissing = settings.isEmpty() || settings.fieldByName("KPBSIMGE").asString().isEmpty()
        || settings.fieldByName(core::company_fields::kSmallCurrencySymbol).asString().isEmpty();
    if (symbolsMissing && services.openCompanySettings) {
        // The guard holds the flag for the length of the call, so the settings opened here can
        // tell a required first setup from an ordinary visit.
        platform::FlagGuard firstSetup(core::isyeri_ayarlari_zorunlu);
        services.openCompanySettings();
    }
    return result;
}

void installStartupRepair()
{
    // Only registers the callback. Data() and Data2() are fetched when it runs, not now, and the
    // returned result is dropped, so a startup repair reports through its messages.
    core::setStartupRepair([](const core::StartupRepairRequest& request) {
        platform::AppState& state = platform::appState();
        // Both flags are written each time, also when false, so a value from elsewhere cannot slip
        // into this run.
        state.setFlag(otomatik_duzeltme_sessiz, request.silent);
        state.setFlag(otomatik_duzeltme_tablolari_kapatma, request.keepTablesOpen);
        RepairServices services;
        services.openCompanySettings = request.openCompanySettings;
        // Without this request the balance check keeps the default that RepairServices gives it.
        if (request.balancesAfterUncleanCloseOnly)
            services.balanceCheck = BalanceCheck::AfterUncleanClose;
        OtomatikHataDzelt(core::Data(), core::Data2(), services);
    });
}

} // namespace maintenance
