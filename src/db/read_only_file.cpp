/*
 * Opens a database file on a read-only connection of its own and settles in the constructor
 * whether it can be used. The constructor stops at the first thing that fails and leaves the
 * reason in problem_. hasTable answers false once a problem is set, while firstColumn asks only
 * for a handle, because the constructor runs its own checks through it. The handle stays open
 * after a failed check and is closed by the destructor.
 */
#include "db/read_only_file.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "db/turkish.h"

namespace db {

int openWithoutWriting(const QString& file, sqlite3** handle)
{
    const QString absolute = QFileInfo(file).absoluteFilePath();
    // A missing file has size 0, so an absent log and an empty one both take the immutable path
    // below.
    if (QFileInfo(absolute + QStringLiteral("-wal")).size() > 0)
        return sqlite3_open_v2(QFile::encodeName(absolute).constData(), handle, SQLITE_OPEN_READONLY, nullptr);
    // Every byte but the unreserved ones and the separators escaped, so no '?', '#' or '%' of the
    // path is read as part of the URI ("file:///C:/..." for a path with a drive).
    const QByteArray path = QUrl::toPercentEncoding(absolute, "/:");
    const QByteArray uri =
        QByteArrayLiteral("file://") + (path.startsWith('/') ? path : '/' + path) + QByteArrayLiteral("?immutable=1");
    return sqlite3_open_v2(uri.constData(), handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
}

ReadOnlyFile::ReadOnlyFile(const QString& file, ReadCheck check)
{
    if (!QFileInfo(file).isFile()) {
        problem_ = QStringLiteral("the file is missing");
        return;
    }
    // A failed open usually still leaves a handle, which carries the error text; it is null only
    // when SQLite could not allocate one.
    if (openWithoutWriting(file, &handle_) != SQLITE_OK || !turkish::registerOnHandle(handle_)) {
        problem_ = handle_ ? QString::fromUtf8(sqlite3_errmsg(handle_)) : QStringLiteral("out of memory");
        return;
    }
    sqlite3_busy_timeout(handle_, 10000);
    // count(*) gives one row even for an empty schema, so an empty list can only mean that the
    // statement failed.
    if (check == ReadCheck::SchemaOnly) {
        // Reading the schema is what tells a database from any other file.
        if (firstColumn("SELECT count(*) FROM sqlite_schema").isEmpty())
            problem_ = QString::fromUtf8(sqlite3_errmsg(handle_));
        return;
    }
    // A sound file answers with the single row "ok"; otherwise up to five findings come back and
    // are joined into one text.
    const QStringList answer = firstColumn("PRAGMA quick_check(5)");
    if (answer != QStringList{QStringLiteral("ok")})
        problem_ = answer.isEmpty() ? QString::fromUtf8(sqlite3_errmsg(handle_)) : answer.join(QLatin1String("; "));
}

ReadOnlyFile::~ReadOnlyFile()
{
    sqlite3_close_v2(handle_);
}

bool ReadOnlyFile::hasTable(const QString& name) const
{
    if (problem_ || !handle_)
        return false;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle_, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND lower(name) = lower(?)", -1,
                           &statement, nullptr)
        != SQLITE_OK)
        return false;
    const QByteArray utf8 = name.toUtf8();
    sqlite3_bind_text(statement, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    const bool found = sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_finalize(statement);
    return found;
}

QStringList ReadOnlyFile::firstColumn(const char* sql) const
{
    QStringList values;
    if (!handle_)
        return values;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle_, sql, -1, &statement, nullptr) != SQLITE_OK)
        return values;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    // Rows read before an error are dropped, so a caller never takes a partial result for a whole
    // one.
    if (rc != SQLITE_DONE)
        values.clear();
    return values;
}

} // namespace db
