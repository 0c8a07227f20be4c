#include "maintenance/backup/database_copy.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

#include "db/read_only_file.h"
#include "db/turkish.h"
#include "platform/durable_files.h"

namespace maintenance {

namespace {

// Owns a connection handle; closes it when it goes.
struct Handle {
    sqlite3* db = nullptr;
    ~Handle() { sqlite3_close_v2(db); }
    QString error() const { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("bellek yetersiz"); }
};

bool run(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::optional<QString> checkOpenHandle(sqlite3* db, CopyCheck check)
{
    if (check == CopyCheck::None)
        return std::nullopt;
    sqlite3_stmt* statement = nullptr;
    const char* sql = check == CopyCheck::Full ? "PRAGMA integrity_check(20)" : "PRAGMA quick_check(20)";
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db));
    QStringList lines;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        lines << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    if (rc != SQLITE_DONE)
        lines << QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    if (lines == QStringList{QStringLiteral("ok")})
        return std::nullopt;
    return lines.isEmpty() ? QStringLiteral("bütünlük denetimi yanıt vermedi") : lines.join(QLatin1String("; "));
}

void removeLogFiles(const QString& file)
{
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        QFile::remove(file + QLatin1String(suffix));
}

} // namespace

std::optional<QString> integrityProblem(const QString& file, CopyCheck check)
{
    Handle handle;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &handle.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK
        || !db::turkish::registerOnHandle(handle.db))
        return handle.error();
    return checkOpenHandle(handle.db, check);
}

std::optional<QString> copyDatabaseFile(const QString& sourceFile, const QString& targetFile,
                                        const PageProgress& progress, const DatabaseCopyOptions& options)
{
    if (!QFile::exists(sourceFile))
        return QStringLiteral("dosya bulunamadı");
    // A connection of the copy's own, so that its snapshot is not the program's business: the
    // read transaction opened here holds one committed state of the file for the whole copy,
    // while writers (in the log) go on.
    Handle source;
    const int opened = options.source == CopySource::LeftUntouched
        ? db::openWithoutWriting(sourceFile, &source.db)
        : sqlite3_open_v2(QFile::encodeName(sourceFile).constData(), &source.db, SQLITE_OPEN_READWRITE, nullptr);
    if (opened != SQLITE_OK)
        return source.error();
    sqlite3_busy_timeout(source.db, 10000);
    if (!run(source.db, "BEGIN") || !run(source.db, "SELECT count(*) FROM sqlite_schema"))
        return source.error();

    // Written under a passing name, so that a failure leaves an earlier copy in the target alone.
    const QString partFile = targetFile + QStringLiteral(".yedekleniyor");
    QFile::remove(partFile);
    removeLogFiles(partFile);
    std::optional<QString> failure;
    {
        Handle target;
        if (sqlite3_open_v2(QFile::encodeName(partFile).constData(), &target.db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
                != SQLITE_OK
            || !db::turkish::registerOnHandle(target.db)) {
            failure = target.error();
        } else {
            sqlite3_backup* backup = sqlite3_backup_init(target.db, "main", source.db, "main");
            if (!backup) {
                failure = target.error();
            } else {
                int rc = SQLITE_OK;
                const int step = options.pagesPerStep > 0 ? options.pagesPerStep : -1;
                do {
                    rc = sqlite3_backup_step(backup, step);
                    if (progress && (rc == SQLITE_OK || rc == SQLITE_DONE)) {
                        const qint64 total = sqlite3_backup_pagecount(backup);
                        progress(total - sqlite3_backup_remaining(backup), total);
                    }
                    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                        sqlite3_sleep(20);
                } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
                sqlite3_backup_finish(backup);
                if (rc != SQLITE_DONE)
                    failure = target.error();
            }
            // The copy keeps no log of its own: a plain file that the program reopens as it likes.
            if (!failure && !run(target.db, "PRAGMA journal_mode=DELETE"))
                failure = target.error();
            if (!failure)
                failure = checkOpenHandle(target.db, options.check);
        }
    }
    run(source.db, "COMMIT");
    if (!failure) {
        removeLogFiles(targetFile);
        // rename() replaces the target in one step.
        if (std::rename(QFile::encodeName(partFile).constData(), QFile::encodeName(targetFile).constData()) != 0)
            failure = QStringLiteral("kopya %1 adını alamadı").arg(QDir::toNativeSeparators(targetFile));
        // The new name is on the disk before anything that relies on the copy (a backup taking
        // its name, a restore's swap file) is: the engine flushed the file's data at its commit.
        else if (!platform::syncFolder(QFileInfo(targetFile).absolutePath()))
            failure = QStringLiteral("kopya %1 diske yazılamadı").arg(QDir::toNativeSeparators(targetFile));
    }
    if (failure) {
        QFile::remove(partFile);
        removeLogFiles(partFile);
    }
    return failure;
}

} // namespace maintenance
