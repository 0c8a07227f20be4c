#pragma once

// A data folder's table store: one SQLite file "tablolar.sqlite" per folder, reached through one
// shared connection per folder (WAL, synchronous=FULL, Turkish collations registered). Database is
// a cheap handle; copies share the connection.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "db/schema.h"

struct sqlite3;

namespace db {

namespace detail {
class Connection;
}

class Database {
public:
    static constexpr const char* kFileName = "tablolar.sqlite";

    Database(); // no folder; isValid() false

    // The library's process-wide settings (how much of a savepoint's journal stays in memory). The
    // first open applies them; code that uses the library before any folder is opened (a file
    // layer registered in front of the default one) calls this first. False when the library was
    // already in use and kept its defaults.
    static bool configureLibrary();

    // The database of a folder. Throws db::Error naming the folder when it has no database.
    static Database open(const QString& folder);
    // Creates the database file of a folder when it is missing, then opens it.
    static Database create(const QString& folder);

    bool isValid() const { return connection_ != nullptr; }
    QString folder() const;
    QString filePath() const;
    bool operator==(const Database& other) const { return connection_ == other.connection_; }

    // Catalogue. Table names are matched without regard to case and may carry a file extension
    // ("c_hrkt.DB" is the table "c_hrkt").
    static QString tableNameOf(const QString& fileOrTableName);
    bool hasTable(const QString& name) const;
    QStringList tables() const;                       // in name order
    QStringList tables(const QString& pattern) const; // wildcard pattern, case-insensitive: "*tmp"
    std::vector<ColumnDef> columns(const QString& table) const;
    std::vector<IndexDef> indexes(const QString& table) const; // named indexes, by name
    QStringList primaryKey(const QString& table) const;
    TableDef tableDef(const QString& table) const; // fileName is the table name

    // Schema changes (template build, repair and upgrade steps). Each runs as one statement or,
    // where several are needed, in one transaction level.
    void createTable(const TableDef& table); // with its key and indexes
    void addColumn(const QString& table, const ColumnDef& column);
    void createIndex(const QString& table, const IndexDef& index);
    void dropIndex(const QString& table, const QString& index);
    void dropTable(const QString& table);
    void renameTable(const QString& from, const QString& to); // its indexes follow the new name

    // Deletes every row without dataset events; the AutoInc counter is kept.
    void emptyTable(const QString& table);

    // A consistent copy of the live database into another file (SQLite backup API).
    void backupTo(const QString& filePath) const;

    // Runs SQL text of our own (no outside input) without results: scripts of the upgrade steps.
    void execute(const QString& sql);

    // The folder's in-use mark, kept in the file's header (SQLite's user_version, 0 or 1): a
    // program sets it while it works on the folder and clears it when it closes the folder
    // cleanly, so a mark found set by a program that did not set it itself tells that the last
    // program on the folder ended without closing it (a crash, a power cut, a killed process).
    // Setting it outside a transaction is on disk when it returns.
    bool inUseMark() const;
    void setInUseMark(bool set);

    // Gives back the memory of the pages the connection's cache holds but no statement uses (a
    // long walk's peak, e.g. a check of every movement) and the heap's free memory to the system.
    // The pages are read again as they are needed; the cache's size is unchanged.
    void releaseCachedPages() const;

    // While it lives, the connection's page cache keeps at most `kib` KiB of pages: a walk that
    // reads a table far larger than the cache once gains nothing from keeping its pages, which
    // would only fill the whole cache (and the heap) with pages read once. The cache's size comes
    // back when it ends; the pages beyond the limit are read again as they are needed.
    class PageCacheLimit {
    public:
        PageCacheLimit(const Database& database, int kib);
        ~PageCacheLimit();
        PageCacheLimit(const PageCacheLimit&) = delete;
        PageCacheLimit& operator=(const PageCacheLimit&) = delete;

    private:
        std::shared_ptr<detail::Connection> connection_;
        qint64 previous_ = 0; // PRAGMA cache_size as it was: pages, or KiB when negative
    };

    sqlite3* handle() const;
    const std::shared_ptr<detail::Connection>& connection() const { return connection_; }
    explicit Database(std::shared_ptr<detail::Connection> connection);

private:
    detail::Connection& checked() const;
    std::shared_ptr<detail::Connection> connection_;
};

} // namespace db
