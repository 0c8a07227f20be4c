// A full disk told in the user's words: the start that cannot open the data and the backup that
// cannot finish say that the disk is full and what to free, whatever reason the engine gave. The
// drive is measured through the program's meter, which the tests set.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"
#include "core/data/program_folders.h"
#include "db/database.h"
#include "db/errors.h"
#include "maintenance/advice/exception_advice.h"
#include "db/table.h"
#include "maintenance/backup/backup_engine.h"
#include "maintenance/backup/full_disk.h"
#include "maintenance/forms/hata_cozumu_U.h"

namespace {

constexpr qint64 kMiB = 1024 * 1024;

maintenance::DriveMeter diskWithFree(qint64 freeBytes)
{
    return [freeBytes](const QString&) {
        return std::optional<maintenance::DriveSpace>(
            maintenance::DriveSpace{QStringLiteral("/veri"), 100LL << 30, freeBytes});
    };
}

maintenance::DriveMeter unmeasurable()
{
    return [](const QString&) { return std::optional<maintenance::DriveSpace>(); };
}

} // namespace

// When a start's failure is a full disk: a reason naming it, or a drive with next to no room (the
// engine says "disk I/O error" when its log cannot grow on a full disk).
TEST(FullDisk, AStartsFailureIsAFullDiskByItsReasonOrByTheDrive)
{
    struct Case {
        const char* reason;
        maintenance::DriveMeter meter;
        bool full;
    };
    const QString wal = QStringLiteral("SQLite: disk I/O error (in: PRAGMA journal_mode=WAL)");
    const Case cases[] = {
        {"SQLite: disk I/O error (in: PRAGMA journal_mode=WAL)", diskWithFree(2 * kMiB), true},
        {"SQLite: disk I/O error (in: PRAGMA journal_mode=WAL)", diskWithFree(10LL << 30), false},
        {"SQLite: database or disk is full", diskWithFree(10LL << 30), true},
        {"SQLite: database or disk is full", unmeasurable(), true},
        {"No space left on device", unmeasurable(), true},
        {"SQLite: disk I/O error", unmeasurable(), false},
        {"SQLite: database disk image is malformed", diskWithFree(0), true},
        {"SQLite: database disk image is malformed", diskWithFree(maintenance::kNextToNoRoomBytes), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reason) + (c.full ? " full" : " not full"));
        const std::optional<QString> text = maintenance::fullDiskStartText(QStringLiteral("/veri/program/DATA"),
                                                                           QStringLiteral("/veri/program/backups"),
                                                                           QString::fromUtf8(c.reason), c.meter);
        ASSERT_EQ(text.has_value(), c.full);
        if (!text)
            continue;
        EXPECT_TRUE(text->startsWith(QStringLiteral("Programın Çalıştığı Diskte Yer Kalmadı!")));
        EXPECT_TRUE(text->contains(QStringLiteral("diskte yer açınız")));
        EXPECT_TRUE(text->contains(QDir::toNativeSeparators(QStringLiteral("/veri/program/backups"))));
        EXPECT_TRUE(text->contains(QStringLiteral("en az 32 MB")));
        EXPECT_FALSE(text->contains(QStringLiteral("SQLite"))) << "no engine words";
    }
}

// A failing disk told in its own words, a full one as full whatever its size: the error box of a
// save or a start's step says the disk is full when the engine's failure (a full disk, or the
// input/output error it gives when even its log cannot grow) meets a drive with next to no room;
// an input/output error on a drive with room stays a disk error.
TEST(FullDisk, TheErrorBoxOfAFailingWriteTellsAFullDiskAsFull)
{
    constexpr qint64 kKiB = 1024;
    const auto drive = [](qint64 total, qint64 freeBytes) -> maintenance::DriveMeter {
        return [total, freeBytes](const QString&) {
            return std::optional<maintenance::DriveSpace>(maintenance::DriveSpace{QStringLiteral("/veri"), total, freeBytes});
        };
    };
    const QString diskError = QStringLiteral("Veritabanı dosyası okunurken ya da yazılırken disk hatası oluştu. Diski ve (veri "
                                             "klasörü ağdaysa) ağ bağlantısını kontrol edip işlemi tekrarlayınız.");
    const QString full = QStringLiteral("Programın Çalıştığı Diskte Yer Kalmadı! İşlem Tamamlanamadı.");
    struct Case {
        const char* name;
        const char* reason;
        maintenance::DriveMeter meter;
        QString textStart;
    };
    const Case cases[] = {
        {"io error, 8 KB free", "stok: SQLite: disk I/O error (in: COMMIT)", drive(100LL << 30, 8 * kKiB), full},
        {"io error, nothing free", "SQLite: disk I/O error", drive(100LL << 30, 0), full},
        {"io error, 64 KB free", "SQLite: disk I/O error", drive(100LL << 30, 64 * kKiB), full},
        {"full, 64 KB free", "SQLite: database or disk is full (in: COMMIT)", drive(100LL << 30, 64 * kKiB), full},
        {"full, unmeasured", "SQLite: database or disk is full", unmeasurable(), full},
        {"full, with room by the measure", "SQLite: database or disk is full", drive(100LL << 30, 10LL << 30), full},
        {"small drive, 8 KB free", "SQLite: disk I/O error", drive(100 * kMiB, 8 * kKiB), full},
        {"io error with room", "SQLite: disk I/O error", drive(100LL << 30, 10LL << 30), diskError},
        {"io error, unmeasured", "SQLite: disk I/O error", unmeasurable(), diskError},
        {"small drive with room", "SQLite: disk I/O error", drive(100 * kMiB, 40 * kMiB), diskError},
        {"no disk failure on a full disk", "SQLite: database is locked", drive(100LL << 30, 0),
         QStringLiteral("Veritabanı şu anda başka bir işlem ya da program tarafından kullanılıyor")},
    };
    QTemporaryDir program;
    const core::ProgramFolders before = core::programFolders();
    core::setProgramFolders(core::ProgramFolders::forProgramFolder(program.path()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        maintenance::ScopedDriveMeter meter(c.meter);
        const ui::Message box = maintenance::standardErrorBox(QString::fromUtf8(c.reason));
        EXPECT_TRUE(box.text.startsWith(c.textStart)) << box.text.toStdString();
        EXPECT_FALSE(box.text.contains(QStringLiteral("SQLite")));
        if (c.textStart == full)
            EXPECT_TRUE(box.text.contains(QStringLiteral("en az 32 MB boş yer"))) << box.text.toStdString();
    }
    core::setProgramFolders(before);

}

// A start on a disk with less than 1 MB free warns (the disk, its room in KB, what to free and the
// backups' folder to free it in); 1 MB or more, or a disk that cannot be measured, says nothing.
// The backups' folder is read from the data root without a file written beside it.
TEST(FullDisk, AStartOnADiskWithNextToNoRoomWarns)
{
    kvtest::ProgramFolderFixture folder;
    folder.rootDatabase().execute(QStringLiteral("DELETE FROM g_ayar"));
    folder.rootDatabase().execute(
        QStringLiteral("INSERT INTO g_ayar (YEDEKLENECEKDIZIN) VALUES ('/veri/program/backups')"));
    const QString dataRoot = folder.dataRoot();
    struct Case {
        const char* what;
        maintenance::DriveMeter meter;
        const char* room; // nullptr: no warning
    };
    const Case cases[] = {
        {"nothing free", diskWithFree(0), "Boş Yer: 0 KB"},
        {"512 KB free", diskWithFree(512 * 1024), "Boş Yer: 512 KB"},
        {"one byte short of 1 MB", diskWithFree(kMiB - 1), "Boş Yer: 1023 KB"},
        {"1 MB free", diskWithFree(kMiB), nullptr},
        {"10 GB free", diskWithFree(10LL << 30), nullptr},
        {"not measurable", unmeasurable(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool asked = false;
        const std::optional<QString> text = maintenance::nextToNoRoomStartText(
            dataRoot,
            [&] {
                asked = true;
                return maintenance::backupFolderReadOnly(dataRoot);
            },
            c.meter);
        ASSERT_EQ(text.has_value(), c.room != nullptr);
        EXPECT_EQ(asked, c.room != nullptr) << "the settings are read only for the warning";
        if (!text)
            continue;
        EXPECT_TRUE(text->startsWith(
            QStringLiteral("Verilerinizin Bulunduğu Diskte Boş Yer Kalmadı! Yapacağınız Kayıtlar Kaydedilemeyebilir.")))
            << text->toStdString();
        EXPECT_TRUE(text->contains(QStringLiteral("Disk: ") + QDir::toNativeSeparators(QStringLiteral("/veri"))
                                   + QStringLiteral("   ") + QString::fromUtf8(c.room)))
            << text->toStdString();
        EXPECT_TRUE(text->contains(QStringLiteral("yedekler klasöründeki (")
                                   + QDir::toNativeSeparators(QStringLiteral("/veri/program/backups"))));
        EXPECT_TRUE(text->contains(QStringLiteral("en az 32 MB boş yer")));
    }
    // No data root yet (the first start): measured on the program folder, no backups' folder named.
    const std::optional<QString> first =
        maintenance::nextToNoRoomStartText(folder.programFolder(), [&] {
            return maintenance::backupFolderReadOnly(folder.programFolder());
        }, diskWithFree(0));
    ASSERT_TRUE(first.has_value());
    EXPECT_FALSE(first->contains(QStringLiteral("yedekler klasöründeki")));
    EXPECT_FALSE(QFileInfo::exists(QDir(folder.programFolder()).filePath(QLatin1String(db::Database::kFileName))))
        << "nothing made where no database was";
}

// The help form the start opens for an opening error explains a full disk as such.
TEST(FullDisk, TheHelpFormExplainsAFullDiskStart)
{
    QTemporaryDir dir;
    maintenance::HelpFormEnvironment environment;
    environment.programFolder = dir.path();
    environment.dataRoot = QDir(dir.path()).filePath(QStringLiteral("DATA"));
    for (const qint64 free : {kMiB, 10LL << 30}) {
        SCOPED_TRACE(free);
        maintenance::ScopedDriveMeter meter(diskWithFree(free));
        Thata_cozumu_F form(environment);
        form.setError(QStringLiteral("SQLite: disk I/O error (in: PRAGMA journal_mode=WAL)"),
                      QStringLiteral("db::Error"));
        const QString shown = form.findChild<QLabel*>(QStringLiteral("Label_hata_msg_eng"))->text();
        EXPECT_EQ(shown.startsWith(QStringLiteral("Programın Çalıştığı Diskte Yer Kalmadı!")), free == kMiB)
            << shown.toStdString();
    }
}

// A backup that fails on a disk without room for it says so, how much it needs and what to free,
// instead of the engine's reasons; on a roomy disk it names each file with its reason.
TEST(FullDisk, AFailedBackupOnAFullDiskSaysWhatToFree)
{
    maintenance::BackupRun run;
    run.backupFolder = QStringLiteral("/veri/yedekler");
    run.bytesNeeded = 200 * kMiB + 1;
    run.failures.append({QStringLiteral("/veri/DATA/FIRMA1/tablolar.sqlite"), QStringLiteral("disk I/O error")});
    struct Case {
        maintenance::DriveMeter meter;
        bool full;
    };
    for (const Case& c : {Case{diskWithFree(150 * kMiB), true}, Case{diskWithFree(10LL << 30), false}}) {
        SCOPED_TRACE(c.full);
        const QString text = maintenance::backupFailureText(run, c.meter);
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(QStringLiteral("/veri/DATA/FIRMA1/tablolar.sqlite"))));
        EXPECT_TRUE(text.endsWith(QStringLiteral("Yarım Kalan Yedek Silindi; Son Yedekleme Tarihi Değiştirilmedi.")));
        EXPECT_EQ(text.contains(QStringLiteral("Yedeklemenin Yapıldığı Diskte Yer Kalmadı.")), c.full);
        EXPECT_EQ(text.contains(QStringLiteral("Bu Yedek İçin Gereken: 201 MB")), c.full);
        EXPECT_EQ(text.contains(QStringLiteral("Boş Yer: 150 MB")), c.full);
        EXPECT_EQ(text.contains(QStringLiteral("eski yedek klasörlerinin bazılarını")), c.full);
        EXPECT_EQ(text.contains(QStringLiteral("disk I/O error")), !c.full)
            << "the engine's words only on a roomy disk";
    }
}

// The same end to end: a backup whose company copy fails while the disk has no room left for it.
TEST(FullDisk, TheBackupOnRequestOnAFullDiskTellsItAndStoresNoDate)
{
    kvtest::ProgramFolderFixture program;
    const QString backups = QDir(program.programFolder()).filePath(QStringLiteral("yedekler"));
    QDir().mkpath(backups);
    db::Table& settings = program.data().g_ayar();
    settings.append();
    settings.fieldByName(QStringLiteral("YEDEKLENECEKDIZIN")).setAsString(backups);
    settings.fieldByName(QStringLiteral("TUMUNUYEDEKLE")).setAsBoolean(true);
    settings.post();
    program.addCompany(QStringLiteral("BOZUK"), QStringLiteral("Bozuk"), false);
    {
        QFile broken(QDir(program.companyFolder(QStringLiteral("BOZUK"))).filePath(QStringLiteral("tablolar.sqlite")));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write(QByteArray(8192, 'z'));
    }
    maintenance::BackupHooks hooks;
    hooks.today = [] { return QDate(2025, 3, 15); };
    // Room for the disk test (not above 95 % used), none for the backup.
    hooks.meter = [](const QString&) {
        return std::optional<maintenance::DriveSpace>(
            maintenance::DriveSpace{QStringLiteral("/"), 400 * kMiB, 20 * kMiB});
    };
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Uyarı"), .icon = ui::Icon::Warning});
    EXPECT_THROW(maintenance::BackupEngine(program.data(), hooks).isyeri_yedekle(program.dataRoot(), backups),
                 db::Abort);
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_TRUE(boxes->shown()[0].message.text.contains(QStringLiteral("Yedeklemenin Yapıldığı Diskte Yer Kalmadı.")));
    EXPECT_TRUE(QDir(backups).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty()) << "nothing of it stays";
    EXPECT_TRUE(program.data().g_ayar().fieldByName(QStringLiteral("SONYEDEKTARIHI")).isNull());
}
