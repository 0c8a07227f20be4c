/*
 * Makes one whole backup of a two-company program folder with the backup engine, then tries to
 * restore damaged copies of it. Each entry of a table spoils a fresh copy and carries a piece of
 * the refusal it must bring. The loop lists the folders before and after prepareRestore and
 * compares them, and the damage has to come before the first listing because it changes the backup
 * itself. The undamaged backup goes last, where a plan must come back and the recorded progress
 * events are checked.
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
#include "db/table.h"
#include "maintenance/backup/backup_engine.h"
#include "maintenance/backup/restore_preparation.h"
#include "ui/progress.h"

// A restore refuses a backup the program could not start on, says why in the user's words, and
// changes nothing: neither the program folder (no copy, no swap file) nor the backup itself.

namespace {

// The engine gets this day through hooks.today, so the backup's folder name is known beforehand:
// 15 March 2025 gives 20250315.
const QDate kToday(2025, 3, 15);

// The data root and the company folders use the same file name, so one helper serves both. It only
// builds the path; the file need not exist.
QString databaseIn(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("tablolar.sqlite"));
}

// ASSERT_TRUE returns from the function it stands in, so a failed write ends this helper and marks
// the test failed, but the caller goes on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(kvtest::writeFileBytes(path, bytes));
}

// spoil is a std::function rather than a plain function pointer because one entry captures
// truncateHalf. The texts are UTF-8 and must be decoded with fromUtf8 before they are compared.
struct Damage {
    const char* what;
    std::function<void(const QString& backup)> spoil;
    const char* says; // a piece of the refusal
};

} // namespace

TEST(RestoreRefusal, ABackupTheProgramCouldNotStartOnIsRefusedAndNothingChanges)
{
    kvtest::ProgramFolderFixture program; // FIRMA1, active
    program.addCompany(QStringLiteral("SUBE"), QStringLiteral("Şube"), false);
    const QString backups = QDir(program.programFolder()).filePath(QStringLiteral("yedekler"));
    QDir().mkpath(backups);
    db::Table& settings = program.data().g_ayar();
    settings.append();
    settings.fieldByName(QStringLiteral("YEDEKLENECEKDIZIN")).setAsString(backups);
    settings.fieldByName(QStringLiteral("TUMUNUYEDEKLE")).setAsBoolean(true);
    settings.post();
    maintenance::BackupHooks hooks;
    hooks.today = [] { return kToday; };
    hooks.meter = [](const QString&) {
        // The LL suffix matters: 100 << 30 does not fit in a 32-bit int, while 100LL << 30 is
        // 107374182400 bytes (100 GiB). The fixed answer keeps the result independent of the disk
        // the test runs on.
        return std::optional<maintenance::DriveSpace>(maintenance::DriveSpace{QStringLiteral("/"), 100LL << 30, 50LL << 30});
    };
    {
        // The scope covers only the making of the backup, so its one expected box is dealt with
        // before the restores begin.
        kvtest::ScriptedMessagesScope boxes;
        boxes->expectMessage(ui::Answer::Ok, {.text = QStringLiteral("Yedekleme İşlemi Yapıldı.")});
        maintenance::BackupEngine(program.data(), hooks).isyeri_yedekle(program.dataRoot(), backups);
    }
    const QString whole = QDir(backups).filePath(QStringLiteral("20250315"));
    // Several entries below damage SUBE's copy; without it in the backup they would not test what
    // they say.
    ASSERT_TRUE(QFileInfo::exists(databaseIn(QDir(whole).filePath(QStringLiteral("SUBE")))));

    // The first half still holds the SQLite header, so unlike the file of x bytes this one begins
    // as a real database and the damage lies further in.
    const auto truncateHalf = [](const QString& file) {
        const QByteArray bytes = kvtest::readFileBytes(file);
        writeBytes(file, bytes.left(bytes.size() / 2));
    };
    const Damage cases[] = {
        {"the active company's folder missing",
         [](const QString& b) { QDir(QDir(b).filePath(QStringLiteral("FIRMA1"))).removeRecursively(); },
         "Aktif İşyerinin (FIRMA1) Klasörü Bulunamadı"},
        {"the active company's folder without its database",
         [](const QString& b) { QFile::remove(databaseIn(QDir(b).filePath(QStringLiteral("FIRMA1")))); },
         "FIRMA1 İşyeri Klasöründe Veri Tabanı Bulunamadı"},
        {"a data root's database in the active company's folder",
         [](const QString& b) {
             const QString company = databaseIn(QDir(b).filePath(QStringLiteral("FIRMA1")));
             // QFile::copy does not overwrite an existing file, so the company's database must go
             // first.
             QFile::remove(company);
             QFile::copy(databaseIn(b), company);
         },
         "Bir İşyeri Veri Tabanı Değil"},
        {"another program's database in another company's folder",
         [](const QString& b) {
             const QString file = databaseIn(QDir(b).filePath(QStringLiteral("SUBE")));
             QFile::remove(file);
             // With the old file gone, SQLITE_OPEN_CREATE starts a new one. The result is a sound
             // SQLite database whose only table is foreign to the program, so a check for
             // readability alone would accept it.
             sqlite3* other = nullptr;
             sqlite3_open_v2(QFile::encodeName(file).constData(), &other, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
             sqlite3_exec(other, "CREATE TABLE notlar (metin TEXT); INSERT INTO notlar VALUES ('merhaba')", nullptr,
                          nullptr, nullptr);
             sqlite3_close(other);
         },
         "SUBE Klasöründeki Veri Tabanı Bir İşyeri Veri Tabanı Değil"},
        {"a company database that is a symbolic link",
         [](const QString& b) {
             const QString company = databaseIn(QDir(b).filePath(QStringLiteral("FIRMA1")));
             // The real data stays beside the link under another name, so the link resolves to an
             // intact database and being a link is the only thing wrong.
             QFile::rename(company, company + QStringLiteral(".gercek"));
             QFile::link(company + QStringLiteral(".gercek"), company);
         },
         "FIRMA1/tablolar.sqlite Veri Tabanı Bir Bağlantı (Kısayol); Gerçek Bir Dosya Olmalı."},
        {"the data root's database a symbolic link",
         [](const QString& b) {
             QFile::rename(databaseIn(b), databaseIn(b) + QStringLiteral(".gercek"));
             QFile::link(databaseIn(b) + QStringLiteral(".gercek"), databaseIn(b));
         },
         "tablolar.sqlite Veri Tabanı Bir Bağlantı (Kısayol); Gerçek Bir Dosya Olmalı."},
        {"a company database that is not a database at all",
         [](const QString& b) { writeBytes(databaseIn(QDir(b).filePath(QStringLiteral("FIRMA1"))), QByteArray(8192, 'x')); },
         "Okunamıyor ya da Bozuk"},
        {"another company's database cut in half",
         [&](const QString& b) { truncateHalf(databaseIn(QDir(b).filePath(QStringLiteral("SUBE")))); },
         "SUBE İşyeri Klasöründeki Veri Tabanı Okunamıyor ya da Bozuk"},
        {"a company database in place of the data root's",
         [](const QString& b) {
             QFile::remove(databaseIn(b));
             QFile::copy(databaseIn(QDir(b).filePath(QStringLiteral("FIRMA1"))), databaseIn(b));
         },
         "Geçerli Bir Veri Tabanı Bulunamadı"},
        {"an empty folder",
         [](const QString& b) {
             // The folder is made again after its removal, so the refusal is for the missing
             // database and not for a missing folder.
             QDir(b).removeRecursively();
             QDir().mkpath(b);
         },
         "Geçerli Bir Veri Tabanı Bulunamadı"},
    };
    int n = 0;
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        // The same counter names the copy and gives the minute of the restore: the first entry
        // uses bozuk1 and 10:01, the tenth bozuk10 and 10:10.
        const QString backup = QDir(backups).filePath(QStringLiteral("bozuk%1").arg(++n));
        ASSERT_TRUE(kvtest::copyFolderTree(whole, backup));
        c.spoil(backup);
        const QStringList backupBefore = kvtest::folderContents(backup);
        // The backups lie inside the program folder, but this listing does not descend, so it
        // shows new top-level entries only; the backup's own contents are compared separately.
        const QStringList programBefore =
            QDir(program.programFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // (Names only: the live databases are never opened by another handle of this process.)
        const QStringList dataBefore = QDir(program.dataRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        const auto prepared = maintenance::prepareRestore(program.programFolder(), backup, QDateTime(kToday, QTime(10, n)));

        // Must be an ASSERT: std::get on the other alternative would throw.
        ASSERT_TRUE(std::holds_alternative<QString>(prepared));
        const QString why = std::get<QString>(prepared);
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.says))) << why.toStdString();
        EXPECT_TRUE(why.endsWith(QStringLiteral("Verileriniz Değiştirilmedi."))) << why.toStdString();
        EXPECT_EQ(QDir(program.programFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  programBefore);
        EXPECT_EQ(kvtest::folderContents(backup), backupBefore) << "the backup is only read";
        EXPECT_EQ(QDir(program.dataRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), dataBefore);
    }

    // The whole backup is taken, under the progress window: the check, then the copy to its end;
    // the window is gone when the answer comes.
    ui::ProgressRecorder progress;
    // The optional lets reset() end the installation at a chosen point, before the recorder is
    // examined.
    std::optional<ui::ProgressInstaller> installed(std::in_place, progress);
    const auto prepared = maintenance::prepareRestore(program.programFolder(), whole, QDateTime(kToday, QTime(11, 0)));
    installed.reset();
    // The streamed text is evaluated only when the assertion fails, and then the variant holds the
    // QString, so std::get does not throw.
    ASSERT_TRUE(std::holds_alternative<maintenance::RestorePlan>(prepared)) << std::get<QString>(prepared).toStdString();
    QStringList labels;
    for (const ui::ProgressRecorder::Event& e : progress.events())
        if (e.kind == ui::ProgressRecorder::Kind::Label)
            labels << e.text;
    // The whole list is compared, so an extra, repeated or reordered label fails as well.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Geri Yüklenecek Yedek Denetleniyor..."),
                                   QStringLiteral("Yedek Geri Yükleniyor...")}));
    EXPECT_GT(progress.maximum(), 1) << "the copy counts its KiB";
    EXPECT_EQ(progress.position(), progress.maximum());
    EXPECT_FALSE(progress.isShown());
}
