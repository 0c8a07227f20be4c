#pragma once

// One SQLite connection per data folder, shared by every Database handle, view and query of that
// folder: prepared-statement cache, schema cache, write generations, transaction levels and the
// list of open views (re-read after a rollback). Internal to db.

#include <QByteArray>
#include <QDate>
#include <QTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "db/log_checkpointer.h"
#include "db/schema.h"
#include "db/text_slots.h"
#include "db/value.h"

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_context;
struct sqlite3_value;

namespace db {
class Table;
}

namespace db::detail {

class Connection;
struct StatementCacheEntry;

struct QStringHash {
    std::size_t operator()(const QString& text) const noexcept { return qHash(text); }
};

struct QByteArrayHash {
    std::size_t operator()(const QByteArray& text) const noexcept { return qHash(text); }
};

// A prepared statement leased from the connection's cache; reset and returned on destruction, so
// no statement keeps a read lock after its owner is done with it.
//
// Bound texts are written as UTF-8 into a buffer the statement keeps (and returns to the cache with
// it), bound without a copy inside SQLite. The buffer is only appended to, from lease to lease; a
// text that does not fit is copied by SQLite, and the buffer is emptied (grown if need be) when the
// statement goes back, so the next lease binds every text afresh.
//
// Every lease steps with the values it bound and NULL for the rest, as if the values were cleared
// between leases: a statement of up to 64 parameters keeps the last lease's values and binds NULL
// to the positions this lease left unbound at its first step (so a value of a lease before is never
// read); one of more has the rest cleared when returned.
//
// The statement remembers what each of its first 64 positions holds (NULL, the bits of a number,
// the bytes of a text in its buffer). A value bound again unchanged is left bound as it is: most
// positions of a statement run once per row (a movement, a line) hold the same value as the row
// before, and SQLite's bind costs more than the comparison.
struct BindMemory;
struct BoundValue;

class Statement {
public:
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;

    // Positions are 1-based as in SQLite.
    void bindNull(int position);
    void bindInt(int position, qint64 value);
    void bindDouble(int position, double value);
    void bindText(int position, const QString& text); // a null text binds an empty one, not NULL
    void bindBlob(int position, const QByteArray& data);
    void bindAscii(int position, const char* text, int size); // copied at once
    // The stored text of a date (10 characters) or a time (8); false when it has none.
    static bool writeDate(char* text, const QDate& date);
    static bool writeTime(char* text, const QTime& time);
    // By the value's own type: bool/integers as INTEGER, floating as REAL, QDate/QTime/QDateTime
    // as ISO text, QByteArray as BLOB, everything else as text; an invalid QVariant as NULL.
    void bind(int position, const QVariant& value);
    void bind(int position, const Value& value); // as the QVariant it stands for
    void bindAll(const QVariantList& values, int firstPosition = 1);
    int parameterIndex(const QString& name) const; // 0 when the name is unknown
    int parameterCount() const;

    // Steps once; true when a row is available. Throws db::Error on failure.
    bool step();
    // Steps until done (for statements without rows).
    void run();

    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    int columnType(int column) const; // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL
    qint64 int64(int column) const;
    double real(int column) const;
    QString text(int column) const;
    QByteArray blob(int column) const;
    QVariant value(int column) const; // by the stored class

    sqlite3_stmt* handle() const { return statement_; }

private:
    friend class Connection;
    Statement(Connection* connection, StatementCacheEntry* entry, quint64 generation, sqlite3_stmt* statement,
              std::unique_ptr<BindMemory> memory);
    // Room for `size` bytes of bound text at the end of the buffer, which stay put until the buffer
    // is emptied; nullptr when it has no room left.
    char* textRoom(qsizetype size);
    // Binds the text just written at the end of the buffer, unless the position holds those bytes
    // already (the room is then given back).
    void bindWrittenText(int position, char* text, qsizetype size);
    // What the position holds, for the first 64 positions; nullptr for the others.
    BoundValue* held(int position) noexcept;
    // The position's value is no longer known (bound by a path that does not remember it).
    void forget(int position) noexcept;
    // Marks a position bound in this lease.
    void bound(int position) noexcept
    {
        if (position >= 1 && position <= 64)
            bound_ |= std::uint64_t(1) << (position - 1);
    }
    void bindUnboundNull();

    Connection* connection_ = nullptr;
    StatementCacheEntry* entry_ = nullptr; // valid while the cache's generation is generation_
    quint64 generation_ = 0;
    sqlite3_stmt* statement_ = nullptr;
    std::unique_ptr<BindMemory> memory_; // travels with statement_ to and from the cache
    qsizetype textWanted_ = 0;           // all the text bound since the lease, whether it fitted or not
    bool textFull_ = false;              // a text that an emptied buffer could hold did not fit
    std::uint64_t bound_ = 0;            // the positions bound in this lease (1 to 64)
    std::uint64_t allBound_ = 0;         // all of them (the first 64 of a wider statement)
    bool clearOnReturn_ = false;         // more than 64: the rest are cleared when it goes back
};

struct ColumnInfo {
    QString name;
    QString quoted; // the name as it stands in SQL
    FieldType type = FieldType::Alpha;
    int size = 0;
};

struct IndexColumn {
    QString name;
    int column = -1; // position in TableInfo::columns
    bool descending = false;
    bool caseInsensitive = false;
};

struct IndexInfo {
    QString name;         // our name ("i_carino"); empty for the primary index
    QString physicalName; // "c_hrkt__i_carino"
    std::vector<IndexColumn> columns;
    bool unique = false;
    bool caseInsensitive = false;
    bool descending = false;
};

struct TableInfo {
    QString name; // as SQLite holds it
    std::vector<ColumnInfo> columns;
    QHash<QString, int> columnByLowerName;
    int autoIncColumn = -1;
    std::vector<IndexInfo> indexes;   // named indexes
    std::optional<IndexInfo> primary; // the key (AutoInc: the rowid, no columns listed here)

    int columnIndex(const QString& name) const { return columnByLowerName.value(name.toLower(), -1); }
    const IndexInfo* index(const QString& name) const;
};

class Connection : public std::enable_shared_from_this<Connection> {
public:
    static constexpr const char* kFileName = "tablolar.sqlite";

    // The shared connection of a folder; create makes the database file when it is missing.
    static std::shared_ptr<Connection> forFolder(const QString& folder, bool create);
    static bool configureLibrary(); // see Database::configureLibrary
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return handle_; }
    const QString& folder() const { return folder_; }
    const QString& filePath() const { return filePath_; }

    // Statements are cached by their text. A caller that passes the same string object again (a
    // static or member text) is recognised by its address without converting or hashing the text;
    // the text is still compared, so a buffer reused for another text is never mistaken for it.
    Statement prepare(const QString& sql);
    Statement prepare(const QByteArray& utf8); // the same for a text kept in UTF-8 by its caller
    // Runs SQL without results (one or several statements); not cached.
    void execute(const QString& sql);
    // Runs one statement without results through the statement cache (savepoints, releases).
    void runCached(const QString& sql);
    [[noreturn]] void fail(const QString& what) const; // throws db::Error with SQLite's message

    // The name SQLite holds for a table matched without regard to case; empty when missing.
    QString tableName(const QString& name);
    QStringList tableNames();
    // Schema of a table (cached; throws db::Error when the table does not exist).
    std::shared_ptr<const TableInfo> tableInfo(const QString& name);
    // The same, or nullptr when the table does not exist.
    std::shared_ptr<const TableInfo> findTableInfo(const QString& name);
    // Called after DDL: forgets the schema cache and the prepared statements.
    void schemaChanged();

    // Write generations: every write through the store raises its table's generation; writes whose
    // tables are unknown (SQL run by queries, rollbacks) raise all. Caches compare these numbers.
    quint64 dataVersion(const QString& tableKey) const;
    // The generation counter of one table, for a view that asks for it at every read (stays
    // valid while the connection lives); dataVersion is allWritten() plus its value.
    quint64* tableGeneration(const QString& tableKey);
    quint64 allWritten() const { return allGeneration_; }
    // The same less the starts of transactions, for reads kept from one transaction to the next
    // (db::ReadStamp::ofStored): a start moves them only when another connection committed before
    // it (checkExternalChangesKept).
    quint64 keptWritten() const { return keptGeneration_; }
    void tableWritten(const QString& tableKey);
    void everythingWritten();
    // Notices commits made by other connections (other processes) since the last call.
    void checkExternalChanges();
    // The same for reads kept across transactions: outside a transaction as above, inside one once
    // (a commit made before it began shows there; none can come while it lasts).
    void checkExternalChangesKept();

    // The thread that moves the write-ahead log into the file (see log_checkpointer.h).
    detail::LogCheckpointer& logCheckpointer() { return *checkpointer_; }

    // Transaction levels: the outermost is BEGIN IMMEDIATE ... COMMIT, inner ones savepoints.
    // A joined level (a view's post or delete with its rules) begun while the innermost open
    // level is joined too opens no savepoint: it shares that level. Its rollback undoes nothing
    // by itself and marks the enclosing level failed, which then refuses to commit, so the
    // failure always reaches a level that really rolls back (all of it or none is stored).
    int transactionDepth() const { return depth_; }
    void beginLevel(bool joined = false);
    void commitLevel();
    void rollbackLevel() noexcept;
    // Whether the innermost open level shares an enclosing one (no savepoint of its own).
    bool innermostLevelShared() const { return !levels_.empty() && !levels_.back().own; }
    // Whether the level rolled back last had changed any row (a refused post changes none: the
    // views then keep their rows and only drop the edits begun inside it).
    bool lastRollbackChangedRows() const { return lastRollbackChangedRows_; }

    void registerView(Table* view);
    void unregisterView(Table* view);

    // The SQL function that runs the record checks of the open views of this connection:
    // `KV_RECORD_CHECK(view id, rowid, columns...)` is 1 when the view's check accepts the row.
    // A check that throws fails the statement; Statement::step then rethrows its exception.
    static constexpr const char* kRecordCheckFunction = "KV_RECORD_CHECK";
    // The most columns the function takes besides the view id and the rowid.
    static constexpr int kRecordCheckMaxColumns = 120;

    // Several reads as one read transaction (one lock of the file instead of one per statement).
    // Does nothing inside a transaction. No handler of a view may run while a scope is open.
    class ReadScope {
    public:
        explicit ReadScope(Connection& connection);
        ~ReadScope();
        ReadScope(const ReadScope&) = delete;
        ReadScope& operator=(const ReadScope&) = delete;

    private:
        Connection& connection_;
        bool began_ = false;
    };

private:
    Connection(QString folder, QString filePath, sqlite3* handle);
    void applySettings(); // journal, durability, page cache and statistics, once at opening
    // Drops every view's edits begun inside the level just rolled back, then lets each re-read.
    void rereadViewsAfterRollback() noexcept;
    StatementCacheEntry& cacheEntry(const QByteArray& utf8, bool& created);
    Statement lease(StatementCacheEntry& entry);
    Statement leaseFrom(StatementCacheEntry& entry, bool created); // forgets a new entry that fails
    void returnStatement(Statement& statement);
    // "SAVEPOINT kv_level_n" / "RELEASE kv_level_n", made once per level.
    static const QByteArray& levelStatement(std::vector<QByteArray>& texts, const char* verb, int level);
    static void runRecordCheck(sqlite3_context* context, int argc, sqlite3_value** argv);
    // The exception a record check threw inside a statement, for Statement::step to rethrow.
    std::exception_ptr takeCheckFailure();
    void finalizeCached();
    TableInfo readTableInfo(const QString& name);
    // Asks the store whether another connection committed since it was last asked.
    void askExternalChanges();
    friend class Statement;

    static int logCommitted(void* checkpointer, sqlite3*, const char* schema, int pages);

    QString folder_;
    QString filePath_;
    sqlite3* handle_ = nullptr;
    std::unique_ptr<detail::LogCheckpointer> checkpointer_;
    // The cached statements by their UTF-8 text; entries live until the cache is emptied, which
    // raises the generation (statements leased before are then finalized when returned).
    std::unordered_map<QByteArray, std::unique_ptr<StatementCacheEntry>, QByteArrayHash> statementCache_;
    quint64 cacheGeneration_ = 1;
    // The entries of the texts asked last, by the text's address (text_slots.h; UTF-16 and UTF-8
    // callers apart), each with the generation of the cache it came from.
    struct KnownText {
        StatementCacheEntry* entry = nullptr;
        quint64 generation = 0;
    };
    TextSlots<KnownText> utf16Texts_;
    TextSlots<KnownText> utf8Texts_;
    QHash<QString, std::shared_ptr<const TableInfo>> tables_; // by lower-case name
    // Node-based, so that tableGeneration's pointers stay valid as tables are added.
    std::unordered_map<QString, quint64, QStringHash> tableGenerations_;
    quint64 allGeneration_ = 0;
    quint64 keptGeneration_ = 0;
    qint64 externalVersion_ = -1;
    bool externalAskedInTransaction_ = false;
    int schemaVersion_ = -1;
    int depth_ = 0;
    int readDepth_ = 0;
    struct Level {
        qint64 changes = 0; // rows changed on the connection when the level began
        bool joined = false;
        bool own = true;     // has its own BEGIN or SAVEPOINT
        bool failed = false; // a level sharing it rolled back: it must not commit
    };
    std::vector<Level> levels_;
    bool lastRollbackChangedRows_ = true;
    std::vector<Table*> views_;
    QHash<qint64, Table*> viewsById_;
    // The view of the last record check: a statement checks its rows for one view.
    qint64 lastCheckId_ = 0;
    Table* lastCheckView_ = nullptr;
    std::exception_ptr checkFailure_;
    std::vector<QByteArray> savepointSql_;
    std::vector<QByteArray> releaseSql_;
};

inline QString tableKey(const QString& name)
{
    return name.toLower();
}

} // namespace db::detail
