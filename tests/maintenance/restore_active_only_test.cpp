/*
 * Makes a real backup of one company out of two, then restores from it. The fixture prepares both
 * companies, their stock cards and the option, and runs the backup engine. One test changes data
 * after the backup, prepares the restore, performs the swap and reads the database files on both
 * sides of it. The other spoils copies of the backup and expects a refusal that leaves the program
 * folder's entries as they were. Card names tell the time: ONCE cards are in place before the
 * backup, SONRA cards are added after it.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>

#include "../support/folder_files.h"
#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"
#include "core/data/table_walk.h"
#include "core/startup/restore_swap.h"
#include "db/query.h"
#include "db/read_only_file.h"
#include "db/table.h"
#include "maintenance/backup/backup_engine.h"
#include "maintenance/backup/restore_preparation.h"

// A backup made with "Sadece Aktif İşyerini Yedekle" holds the data root and the active company:
// it is restored as what it holds (the data root's tables and that company), and the companies it
// does not hold keep their live data, whole. A backup that lacks what its own option says it holds
// stays refused.

namespace {

// One fixed day serves the backup and the restore, so the backup folder's name is known in
// advance.
const QDate kToday(2025, 3, 15);

// The data root and each company folder use the same database file name, so this serves both
// levels.
QString databaseIn(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("tablolar.sqlite"));
}

// Writes through the database handle it is given, here the program's own connection to the
// company.
void addCard(const db::Database& company, const QString& code)
{
    db::Query insert(company, QStringLiteral("INSERT INTO stok (STOKKODU, CINSI) VALUES (?, ?)"));
    insert.addBindValue(code);
    insert.addBindValue(QStringLiteral("Kart ") + code);
    insert.exec();
}

// The stock codes of a company folder's database, read without the program's connections (the
// folders are renamed under them by the swap).
QStringList cardsIn(const QString& folder)
{
    const db::ReadOnlyFile file(databaseIn(folder), db::ReadCheck::SchemaOnly);
    // A problem is reported with the folder's name but does not stop the test, so the remaining
    // folders are still compared.
    EXPECT_FALSE(file.problem().has_value()) << folder.toStdString();
    return file.firstColumn("SELECT STOKKODU FROM stok ORDER BY STOKKODU");
}

// Changes a database file directly, outside the program's connections, which is how a backup copy
// is altered here.
void runSql(const QString& file, const char* sql)
{
    sqlite3* handle = nullptr;
    // Opened without the create flag: a wrong path fails at this point, where otherwise a new
    // empty database would be made and the error would surface later.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &handle, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(handle);
    sqlite3_close(handle);
}

class ActiveOnlyRestore : public ::testing::Test {
protected:
    void SetUp() override
    {
        program.addCompany(QStringLiteral("FIRMA2"), QStringLiteral("İkinci İşyeri"), false);
        // These cards must be in before the backup runs, because they are what the restored
        // company is compared with.
        addCard(program.companyDatabase(QStringLiteral("FIRMA1")), QStringLiteral("ONCE1"));
        addCard(program.companyDatabase(QStringLiteral("FIRMA2")), QStringLiteral("ONCE2"));
        backups = QDir(program.programFolder()).filePath(QStringLiteral("yedekler"));
        QDir().mkpath(backups);
        db::Table& settings = program.data().g_ayar();
        settings.append();
        settings.fieldByName(QStringLiteral("YEDEKLENECEKDIZIN")).setAsString(backups);
        // False limits the backup to the active company. The row must be posted before the engine
        // runs. It also travels inside the backup's root database, which is where one of the
        // refusal cases changes it.
        settings.fieldByName(QStringLiteral("TUMUNUYEDEKLE")).setAsBoolean(false);
        settings.post();
        maintenance::BackupHooks hooks;
        hooks.today = [] { return kToday; };
        // Fixed drive figures, 100 GB and 50 GB as shifted bytes, keep the backup independent of
        // the disk the test runs on.
        hooks.meter = [](const QString&) {
            return std::optional<maintenance::DriveSpace>(
                maintenance::DriveSpace{QStringLiteral("/"), 100LL << 30, 50LL << 30});
        };
        // The script covers the backup's closing message only and ends with SetUp.
        kvtest::ScriptedMessagesScope boxes;
        boxes->expectMessage(ui::Answer::Ok, {.text = QStringLiteral("Yedekleme İşlemi Yapıldı.")});
        maintenance::BackupEngine(program.data(), hooks).isyeri_yedekle(program.dataRoot(), backups);
        // The engine names the folder after the day from the hook: 15 March 2025 gives 20250315.
        backup = QDir(backups).filePath(QStringLiteral("20250315"));
    }

    kvtest::ProgramFolderFixture program; // FIRMA1, active
    QString backups;
    QString backup;
};

} // namespace

TEST_F(ActiveOnlyRestore, RestoresTheActiveCompanyAndKeepsTheOtherCompanyAsItIs)
{
    // Checks the starting point first: if the backup held FIRMA2 as well, the rest of the test
    // would prove nothing about keeping it.
    ASSERT_TRUE(QFileInfo::exists(databaseIn(QDir(backup).filePath(QStringLiteral("FIRMA1")))));
    ASSERT_FALSE(QFileInfo::exists(QDir(backup).filePath(QStringLiteral("FIRMA2")))) << "the option's backup";
    // Work after the backup, in both companies.
    addCard(program.companyDatabase(QStringLiteral("FIRMA1")), QStringLiteral("SONRA1"));
    addCard(program.companyDatabase(QStringLiteral("FIRMA2")), QStringLiteral("SONRA2"));
    const QStringList backupBefore = kvtest::folderContents(backup);

    // This only prepares the restore. The live data folder is exchanged later, by the swap.
    const auto prepared = maintenance::prepareRestore(program.programFolder(), backup, QDateTime(kToday, QTime(12, 0)));

    // The refusal text is read only when the assertion fails. With a plan inside, reading it would
    // throw, so it must stay in the streamed message.
    ASSERT_TRUE(std::holds_alternative<maintenance::RestorePlan>(prepared)) << std::get<QString>(prepared).toStdString();
    const maintenance::RestorePlan& plan = std::get<maintenance::RestorePlan>(prepared);
    EXPECT_TRUE(plan.activeOnly);
    EXPECT_EQ(plan.restoredCompany, QStringLiteral("FIRMA1"));
    EXPECT_EQ(plan.keptCompanies, QStringList{QStringLiteral("FIRMA2")});
    EXPECT_EQ(maintenance::restoredCompaniesText(plan),
              QStringLiteral("Bu Yedek Sadece Aktif İşyerinin Yedeği: Yedekten Geri Yüklenecek İşyeri Deneme İşyeri "
                             "(FIRMA1); Programın Genel Tabloları da Yedekteki Haliyle Gelecek.\r\rYedekte Olmayan "
                             "İşyerlerinin (FIRMA2) Bilgileri Şu Anki Halleriyle Korunacak."));
    EXPECT_EQ(kvtest::folderContents(backup), backupBefore) << "the backup is only read";

    // The next start.
    core::tum_tablolari_kapat(program.data(), program.data2());
    // The swap is handed the program folder and the data folder's name but not the plan, as at a
    // start where no plan is in memory. The tables are closed first because the folders beneath
    // them get renamed.
    const core::RestoreSwapResult swap = core::runPendingRestoreSwap(program.programFolder(), QStringLiteral("DATA"));
    EXPECT_TRUE(swap.swapped);
    EXPECT_TRUE(swap.messages.isEmpty()) << swap.messages.join(QLatin1Char('|')).toStdString();

    // SONRA1 must be gone here: it was added after the backup, and this company comes from the
    // backup.
    EXPECT_EQ(cardsIn(QDir(program.dataRoot()).filePath(QStringLiteral("FIRMA1"))), QStringList{QStringLiteral("ONCE1")})
        << "the restored company is the backup's";
    EXPECT_EQ(cardsIn(QDir(program.dataRoot()).filePath(QStringLiteral("FIRMA2"))),
              (QStringList{QStringLiteral("ONCE2"), QStringLiteral("SONRA2")}))
        << "the company the backup does not hold keeps its data";
    // The plan gives the name under which the former data folder is set aside. Both companies must
    // be there with their later cards, including the one that was kept live.
    const QString old = QDir(program.programFolder()).filePath(plan.oldDataName);
    EXPECT_EQ(cardsIn(QDir(old).filePath(QStringLiteral("FIRMA1"))),
              (QStringList{QStringLiteral("ONCE1"), QStringLiteral("SONRA1")}))
        << "the data before the restore stay whole aside";
    EXPECT_EQ(cardsIn(QDir(old).filePath(QStringLiteral("FIRMA2"))),
              (QStringList{QStringLiteral("ONCE2"), QStringLiteral("SONRA2")}));
}

// Really partial: what the backup's own option says it holds is missing, or the copy never ended.
TEST_F(ActiveOnlyRestore, ABackupLackingWhatItsOptionHoldsIsRefused)
{
    // Describes one kind of damage: spoil is applied to a copy of the backup, and says is a part
    // of the message that must come back.
    struct Partial {
        const char* what;
        std::function<void(const QString& copy)> spoil;
        const char* says;
    };
    // The second case removes nothing. It sets the copy's option to all companies, so the absence
    // of FIRMA2, normal until then, becomes a gap. The third renames the company database to the
    // name with .yedekleniyor, as a copy that never finished would leave it.
    const Partial cases[] = {
        {"the active company's folder gone",
         [](const QString& b) { QDir(QDir(b).filePath(QStringLiteral("FIRMA1"))).removeRecursively(); },
         "Aktif İşyerinin (FIRMA1) Klasörü Bulunamadı"},
        {"a backup of every company without the second company",
         [](const QString& b) { runSql(databaseIn(b), "UPDATE g_ayar SET TUMUNUYEDEKLE = 1"); },
         "Geri Yüklenecek Yedekte FIRMA2 İşyerinin Klasörü Bulunamadı; Yedek Eksik ya da Yarım Kalmış."},
        {"the company's database copy killed under way",
         [](const QString& b) {
             const QString company = databaseIn(QDir(b).filePath(QStringLiteral("FIRMA1")));
             QFile::rename(company, company + QStringLiteral(".yedekleniyor"));
         },
         "Yedeklenmesi Yarım Kalmış"},
    };
    int n = 0;
    for (const Partial& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own copy, eksik1 to eksik3, so the damage does not add up and the
        // fixture's backup stays intact. The counter also sets the minute of the restore time.
        const QString copy = QDir(backups).filePath(QStringLiteral("eksik%1").arg(++n));
        ASSERT_TRUE(kvtest::copyFolderTree(backup, copy));
        c.spoil(copy);
        // Lists only the top level of the program folder, hidden names included, which is enough
        // to notice a new data folder or swap file there.
        const QStringList programBefore =
            QDir(program.programFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

        const auto prepared = maintenance::prepareRestore(program.programFolder(), copy, QDateTime(kToday, QTime(13, n)));

        ASSERT_TRUE(std::holds_alternative<QString>(prepared));
        EXPECT_TRUE(std::get<QString>(prepared).contains(QString::fromUtf8(c.says)))
            << std::get<QString>(prepared).toStdString();
        EXPECT_EQ(QDir(program.programFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  programBefore)
            << "nothing is copied, no swap file written";
    }
}
