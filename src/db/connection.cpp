#include "db/connection.h"

#include "db/file_layer.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTime>
#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <sqlite3.h>

#include "db/errors.h"
#include "db/schema_sql.h"
#include "db/table.h"
#include "db/turkish.h"

namespace db::detail {

// ---------------------------------------------------------------------------------------------
// Statement

// What one of a statement's first 64 positions holds since it was last bound.
struct BoundValue {
    enum Kind : std::uint8_t { Unknown, Null, Integer, Real, Text };
    Kind kind = Unknown;
    int size = 0;           // Text: its bytes
    std::uint64_t bits = 0; // Integer, Real: the value's bits; Text: its offset in the buffer
};

// A prepared statement's bound texts and what its positions hold, kept with it between leases.
struct BindMemory {
    std::unique_ptr<char[]> texts;
    int textCapacity = 0;
    int textUsed = 0;
    std::vector<BoundValue> values; // the first 64 positions

    // The buffer emptied: no position holds a text in it any more.
    void emptyTexts() noexcept
    {
        textUsed = 0;
        for (BoundValue& value : values)
            if (value.kind == BoundValue::Text)
                value.kind = BoundValue::Unknown;
    }
};

// A cached text's statements not leased at the moment, each with what it keeps between leases.
struct StatementCacheEntry {
    struct Free {
        sqlite3_stmt* statement = nullptr;
        std::unique_ptr<BindMemory> memory;
    };
    QByteArray sql; // its own copy, never shared with a caller
    QString sql16;  // the same as asked in UTF-16 (its own copy), once asked so
    std::vector<Free> free;
    // Its parameter count, once prepared.
    int parameters = -1;
};

namespace {

// The room a statement's bound texts start with, and the most it grows to (larger texts are
// copied by SQLite, as they always were).
constexpr int kFirstTextRoom = 256;
constexpr int kMostTextRoom = 16 * 1024;
constexpr int kFreePerText = 4;
constexpr int kLeasesOfTextRoom = 4;
// The most a folder's page cache holds.
constexpr qint64 kMostCacheKib = 64 * 1024;

} // namespace

Statement::Statement(Connection* connection, StatementCacheEntry* entry, quint64 generation, sqlite3_stmt* statement,
                     std::unique_ptr<BindMemory> memory)
    : connection_(connection), entry_(entry), generation_(generation), statement_(statement), memory_(std::move(memory))
{
    if (entry->parameters < 0)
        entry->parameters = sqlite3_bind_parameter_count(statement);
    const int tracked = std::min(entry->parameters, 64);
    allBound_ = tracked == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << tracked) - 1;
    clearOnReturn_ = entry->parameters > 64;
    if (!memory_) {
        memory_ = std::make_unique<BindMemory>();
        memory_->values.resize(std::size_t(tracked));
    }
}

Statement::Statement(Statement&& other) noexcept
    : connection_(other.connection_), entry_(other.entry_), generation_(other.generation_),
      statement_(other.statement_), memory_(std::move(other.memory_)), textWanted_(other.textWanted_),
      textFull_(other.textFull_), bound_(other.bound_), allBound_(other.allBound_), clearOnReturn_(other.clearOnReturn_)
{
    other.statement_ = nullptr;
}

Statement::~Statement()
{
    if (!statement_)
        return;
    sqlite3_reset(statement_);
    // The values stay for the next lease, which binds its own or NULL before it steps (a statement
    // too wide for the mask is cleared).
    if (clearOnReturn_) {
        sqlite3_clear_bindings(statement_);
        for (BoundValue& value : memory_->values)
            value = {BoundValue::Null};
    }
    connection_->returnStatement(*this);
}

namespace {

void check(sqlite3_stmt* statement, int rc)
{
    if (rc != SQLITE_OK) [[unlikely]] {
        sqlite3* handle = sqlite3_db_handle(statement);
        throw Error(QStringLiteral("SQLite: %1").arg(QString::fromUtf8(sqlite3_errmsg(handle))));
    }
}

} // namespace

char* Statement::textRoom(qsizetype size)
{
    textWanted_ += size;
    BindMemory& memory = *memory_;
    if (!memory.texts) {
        if (size > kMostTextRoom)
            return nullptr;
        memory.textCapacity = int(std::max<qsizetype>(kFirstTextRoom, size));
        memory.texts = std::make_unique<char[]>(std::size_t(memory.textCapacity));
        memory.textUsed = 0;
    }
    if (size > memory.textCapacity - memory.textUsed) {
        if (size <= kMostTextRoom)
            textFull_ = true;
        return nullptr;
    }
    char* room = memory.texts.get() + memory.textUsed;
    memory.textUsed += int(size);
    return room;
}

[[gnu::always_inline]] inline BoundValue* Statement::held(int position) noexcept
{
    const std::size_t i = std::size_t(position - 1);
    return i < memory_->values.size() ? &memory_->values[i] : nullptr;
}

void Statement::forget(int position) noexcept
{
    if (BoundValue* value = held(position))
        value->kind = BoundValue::Unknown;
}

// A text held is compared by its bytes; otherwise as bindUnlessHeld below.
void Statement::bindWrittenText(int position, char* text, qsizetype size)
{
    BindMemory& memory = *memory_;
    BoundValue* value = held(position);
    if (value && value->kind == BoundValue::Text && value->size == size
        && std::memcmp(memory.texts.get() + value->bits, text, std::size_t(size)) == 0) {
        memory.textUsed -= int(size); // the room was the last taken
        bound(position);
        return;
    }
    if (value)
        value->kind = BoundValue::Unknown;
    check(statement_, sqlite3_bind_text(statement_, position, text, int(size), SQLITE_STATIC));
    if (value)
        *value = {BoundValue::Text, int(size), std::uint64_t(text - memory.texts.get())};
    bound(position);
}

namespace {

// Asks SQLite to bind (bind()) unless the position holds the same value already. What the position
// held is forgotten first, so a bind that fails leaves the position to be bound again.
template <class Bind>
void bindUnlessHeld(sqlite3_stmt* statement, BoundValue* held, BoundValue::Kind kind, std::uint64_t bits, Bind bind)
{
    if (held && held->kind == kind && held->bits == bits)
        return;
    if (held)
        held->kind = BoundValue::Unknown;
    check(statement, bind());
    if (held)
        *held = {kind, 0, bits};
}

} // namespace

void Statement::bindNull(int position)
{
    bindUnlessHeld(statement_, held(position), BoundValue::Null, 0,
                   [&] { return sqlite3_bind_null(statement_, position); });
    bound(position);
}

void Statement::bindInt(int position, qint64 value)
{
    bindUnlessHeld(statement_, held(position), BoundValue::Integer, std::uint64_t(value),
                   [&] { return sqlite3_bind_int64(statement_, position, value); });
    bound(position);
}

void Statement::bindDouble(int position, double value)
{
    // By the bits: 0.0 and -0.0 are bound apart, as SQLite would keep them.
    bindUnlessHeld(statement_, held(position), BoundValue::Real, std::bit_cast<std::uint64_t>(value),
                   [&] { return sqlite3_bind_double(statement_, position, value); });
    bound(position);
}

void Statement::bindText(int position, const QString& text)
{
    // The UTF-8 form is written into the statement's own room for bound texts, without a byte
    // array per value; only what was written stays taken. A surrogate without its pair is bound
    // as QString::toUtf8 writes it (the encoder would write another replacement).
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    const qsizetype most = utf8.requiredSpace(text.size());
    if (char* room = textRoom(most)) {
        const qsizetype written = utf8.appendToBuffer(room, text) - room;
        if (!utf8.hasError()) {
            memory_->textUsed -= int(most - written);
            bindWrittenText(position, room, written);
            return;
        }
        memory_->textUsed -= int(most);
    }
    const QByteArray bytes = text.toUtf8();
    forget(position);
    check(statement_, sqlite3_bind_text(statement_, position, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT));
    bound(position);
}

void Statement::bindAscii(int position, const char* text, int size)
{
    if (char* room = textRoom(size)) {
        std::memcpy(room, text, std::size_t(size));
        bindWrittenText(position, room, size);
        return;
    }
    forget(position);
    check(statement_, sqlite3_bind_text(statement_, position, text, size, SQLITE_TRANSIENT));
    bound(position);
}

namespace {

void writeDigits(char* at, int value, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        at[i] = char('0' + value % 10);
        value /= 10;
    }
}

} // namespace

// The stored forms yyyy-MM-dd and HH:mm:ss written without the locale machinery; false for what
// they cannot hold (an invalid value, a year outside 1..9999), which the caller formats as before.
bool Statement::writeDate(char* text, const QDate& date)
{
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day); // zeros for an invalid date
    if (year < 1 || year > 9999)
        return false;
    writeDigits(text, year, 4);
    text[4] = '-';
    writeDigits(text + 5, month, 2);
    text[7] = '-';
    writeDigits(text + 8, day, 2);
    return true;
}

bool Statement::writeTime(char* text, const QTime& time)
{
    if (!time.isValid())
        return false;
    writeDigits(text, time.hour(), 2);
    text[2] = ':';
    writeDigits(text + 3, time.minute(), 2);
    text[5] = ':';
    writeDigits(text + 6, time.second(), 2);
    return true;
}

void Statement::bindBlob(int position, const QByteArray& data)
{
    forget(position);
    check(statement_, sqlite3_bind_blob(statement_, position, data.constData(), int(data.size()), SQLITE_TRANSIENT));
    bound(position);
}

void Statement::bind(int position, const QVariant& value)
{
    if (value.isNull()) {
        bindNull(position);
        return;
    }
    // The common types are read in place, without the conversions of QVariant::toX.
    switch (value.typeId()) {
    case QMetaType::QString: bindText(position, *static_cast<const QString*>(value.constData())); return;
    case QMetaType::Double: bindDouble(position, *static_cast<const double*>(value.constData())); return;
    case QMetaType::Bool: bindInt(position, *static_cast<const bool*>(value.constData()) ? 1 : 0); return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: bindInt(position, value.toLongLong()); return;
    case QMetaType::Float: bindDouble(position, value.toDouble()); return;
    case QMetaType::QDate: {
        const QDate& date = *static_cast<const QDate*>(value.constData());
        char text[10];
        if (writeDate(text, date)) {
            bindAscii(position, text, sizeof text);
            return;
        }
        bindText(position, date.toString(Qt::ISODate));
        return;
    }
    case QMetaType::QTime: {
        const QTime& time = *static_cast<const QTime*>(value.constData());
        char text[8];
        if (writeTime(text, time)) {
            bindAscii(position, text, sizeof text);
            return;
        }
        bindText(position, time.toString(QStringLiteral("HH:mm:ss")));
        return;
    }
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        char text[19];
        if (moment.isValid() && writeDate(text, moment.date()) && writeTime(text + 11, moment.time())) {
            text[10] = 'T';
            bindAscii(position, text, sizeof text);
            return;
        }
        bindText(position, moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
        return;
    }
    case QMetaType::QByteArray: bindBlob(position, value.toByteArray()); return;
    default: bindText(position, value.toString()); return;
    }
}

void Statement::bind(int position, const Value& value)
{
    switch (value.kind()) {
    case Value::Kind::Blank: bindNull(position); return;
    case Value::Kind::Number: bindDouble(position, *value.number()); return;
    case Value::Kind::Whole: bindInt(position, *value.whole()); return;
    case Value::Kind::Boolean: bindInt(position, *value.boolean() ? 1 : 0); return;
    case Value::Kind::Text: bindText(position, *value.text()); return;
    case Value::Kind::Other: bind(position, *value.other()); return;
    }
}

void Statement::bindAll(const QVariantList& values, int firstPosition)
{
    for (int i = 0; i < values.size(); ++i)
        bind(firstPosition + i, values.at(i));
}

int Statement::parameterIndex(const QString& name) const
{
    return sqlite3_bind_parameter_index(statement_, name.toUtf8().constData());
}

int Statement::parameterCount() const
{
    return sqlite3_bind_parameter_count(statement_);
}

void Statement::bindUnboundNull()
{
    for (std::uint64_t unbound = allBound_ & ~bound_; unbound; unbound &= unbound - 1)
        bindNull(std::countr_zero(unbound) + 1);
}

bool Statement::step()
{
    if (bound_ != allBound_) [[unlikely]]
        bindUnboundNull();
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const QString message = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement_)));
    sqlite3_reset(statement_);
    if (std::exception_ptr failure = connection_->takeCheckFailure())
        std::rethrow_exception(failure);
    throw Error(QStringLiteral("SQLite: %1").arg(message));
}

void Statement::run()
{
    while (step()) { }
}

int Statement::columnCount() const
{
    return sqlite3_column_count(statement_);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(statement_, column));
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

int Statement::columnType(int column) const
{
    return sqlite3_column_type(statement_, column);
}

qint64 Statement::int64(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

double Statement::real(int column) const
{
    return sqlite3_column_double(statement_, column);
}

QString Statement::text(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    return data ? QString::fromUtf8(data, size) : QString();
}

QByteArray Statement::blob(int column) const
{
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    return data ? QByteArray(data, size) : QByteArray();
}

QVariant Statement::value(int column) const
{
    switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_INTEGER: return QVariant(int64(column));
    case SQLITE_FLOAT: return QVariant(real(column));
    case SQLITE_TEXT: return QVariant(text(column));
    case SQLITE_BLOB: return QVariant(blob(column));
    default: return QVariant();
    }
}

// ---------------------------------------------------------------------------------------------
// Connection

namespace {

std::map<QString, std::weak_ptr<Connection>>& registry()
{
    static std::map<QString, std::weak_ptr<Connection>> connections;
    return connections;
}

QString savepointName(int level)
{
    return QStringLiteral("kv_level_%1").arg(level);
}

// A savepoint's journal (every post runs in one, nested in the user's action) is kept in memory up
// to 4 MB instead of the library's 64 KB. A post with its balance row and card touches some
// seventeen pages (about 70 KB), an invoice line more; once one savepoint of a transaction outgrew
// the memory, its journal became a temporary file and every page of every later post in that
// transaction cost two writes of the file layer. Larger journals (bulk statements, a long invoice
// saved again) still go to disk, written in pieces by our file layer (file_layer.h): the default
// layer writes at most 128 KB - 1 bytes a call, and the library hands it the whole memory at once.
constexpr int kSubJournalInMemory = 4 * 1024 * 1024;

} // namespace

bool Connection::configureLibrary()
{
    // Process-wide settings are only taken before the library's first use (opening a connection,
    // registering a file layer): later calls are refused and change nothing.
    // The library's memory statistics are off: nothing here reads them, and keeping them takes a
    // process-wide lock and a count at every allocation and release of the library (a post makes
    // some three hundred).
    static const bool configured = [] {
        return sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, kSubJournalInMemory) == SQLITE_OK
            && sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    }();
    return configured;
}

const IndexInfo* TableInfo::index(const QString& name) const
{
    for (const IndexInfo& index : indexes)
        if (index.name.compare(name, Qt::CaseInsensitive) == 0)
            return &index;
    return nullptr;
}

std::shared_ptr<Connection> Connection::forFolder(const QString& folder, bool create)
{
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir())
        throw Error(QStringLiteral("No database '%1' in folder '%2': the folder does not exist")
                        .arg(QLatin1String(kFileName), QDir::toNativeSeparators(folder)));
    const QString key = folderInfo.canonicalFilePath();
    if (auto existing = registry()[key].lock())
        return existing;

    const QString path = QDir(key).filePath(QLatin1String(kFileName));
    if (!create && !QFileInfo::exists(path))
        throw Error(QStringLiteral("No database '%1' in folder '%2'")
                        .arg(QLatin1String(kFileName), QDir::toNativeSeparators(folder)));
    configureLibrary();
    sqlite3* handle = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle, flags, fileLayerName());
    if (rc != SQLITE_OK) {
        const QString message = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString();
        sqlite3_close(handle);
        throw Error(QStringLiteral("Cannot open database '%1': %2").arg(QDir::toNativeSeparators(path), message));
    }
    std::shared_ptr<Connection> connection(new Connection(key, path, handle));
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, 10000);
    if (!turkish::registerOnHandle(handle))
        connection->fail(QStringLiteral("Cannot register the Turkish collations"));
    // Not deterministic (a check may read the program's state) and for our own statements only.
    if (sqlite3_create_function_v2(handle, kRecordCheckFunction, -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, connection.get(),
                                   &Connection::runRecordCheck, nullptr, nullptr, nullptr)
        != SQLITE_OK)
        connection->fail(QStringLiteral("Cannot register the record check function"));
    connection->applySettings();
    registry()[key] = connection;
    return connection;
}

void Connection::applySettings()
{
    // WAL with synchronous FULL: a commit is on disk when it returns, at one flush per commit, and
    // reading never waits for the writer. Closing the folder checkpoints it into one file.
    execute(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"));
    // Checkpoints run on the checkpointer's thread, never on the committing one (this hook takes
    // the place of SQLite's automatic checkpoint).
    sqlite3_wal_hook(handle_, &Connection::logCommitted, checkpointer_.get());
    // The page cache holds the whole file up to 64 MB (at least 16 MB): pages are taken only as
    // they are read, so a small folder costs little. A larger folder's pages beyond it are read
    // again from the operating system's file cache, which holds them anyway; a cache of the whole
    // file only doubled them in the program's memory. Set once, when the folder opens.
    const qint64 fileKib = QFileInfo(filePath_).size() / 1024;
    const qint64 cacheKib = std::clamp<qint64>(fileKib + fileKib / 4, 16 * 1024, kMostCacheKib);
    execute(QStringLiteral("PRAGMA cache_size=-%1").arg(cacheKib));
    // A folder that has never been analysed (an older release, a fresh import) gets the planner's
    // statistics now, from a bounded sample of each index, if it holds more than a little data.
    try {
        Statement stat = prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_stat1'"));
        const bool analysed = stat.step();
        if (!analysed && fileKib > 16 * 1024)
            execute(QStringLiteral("PRAGMA analysis_limit=1000; ANALYZE;"));
    } catch (const Error&) {
        // A folder that cannot be written is read without statistics.
    }
}

Connection::Connection(QString folder, QString filePath, sqlite3* handle)
    : folder_(std::move(folder)), filePath_(std::move(filePath)), handle_(handle),
      checkpointer_(std::make_unique<detail::LogCheckpointer>(filePath_, fileLayerName()))
{
}

int Connection::logCommitted(void* checkpointer, sqlite3*, const char* schema, int pages)
{
    if (std::strcmp(schema, "main") == 0)
        static_cast<detail::LogCheckpointer*>(checkpointer)->logGrew(pages);
    return SQLITE_OK;
}

Connection::~Connection()
{
    finalizeCached();
    // The checkpointer's connection closes first, so that this one is the last and its checkpoint
    // below empties the log.
    sqlite3_wal_hook(handle_, nullptr, nullptr);
    checkpointer_.reset();
    // The statistics follow the data (bounded sample), and the log goes into the database file,
    // so that a closed folder is one self-contained file.
    sqlite3_exec(handle_, "PRAGMA analysis_limit=1000; PRAGMA optimize; PRAGMA wal_checkpoint(TRUNCATE);", nullptr,
                 nullptr, nullptr);
    sqlite3_close_v2(handle_);
    auto& connections = registry();
    auto it = connections.find(folder_);
    if (it != connections.end() && it->second.expired())
        connections.erase(it);
}

void Connection::fail(const QString& what) const
{
    throw Error(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(handle_))));
}

Statement Connection::prepare(const QString& sql)
{
    // Compared as bytes: the same text is asked for at every post, and QString's == runs an
    // ordering compare.
    const KnownText* known = utf16Texts_.find(sql.constData(), [&](const KnownText& text) {
        const QString& held = text.entry->sql16;
        return text.generation == cacheGeneration_ && held.size() == sql.size()
            && std::memcmp(held.constData(), sql.constData(), std::size_t(sql.size()) * sizeof(QChar)) == 0;
    });
    if (known)
        return lease(*known->entry);
    bool created = false;
    StatementCacheEntry& entry = cacheEntry(sql.toUtf8(), created);
    Statement statement = leaseFrom(entry, created);
    if (entry.sql16.isNull())
        entry.sql16 = QString(sql.constData(), sql.size());
    utf16Texts_.remember(sql.constData(), {&entry, cacheGeneration_});
    return statement;
}

Statement Connection::prepare(const QByteArray& utf8)
{
    const KnownText* known = utf8Texts_.find(utf8.constData(), [&](const KnownText& text) {
        return text.generation == cacheGeneration_ && text.entry->sql == utf8;
    });
    if (known)
        return lease(*known->entry);
    bool created = false;
    StatementCacheEntry& entry = cacheEntry(utf8, created);
    Statement statement = leaseFrom(entry, created);
    utf8Texts_.remember(utf8.constData(), {&entry, cacheGeneration_});
    return statement;
}

StatementCacheEntry& Connection::cacheEntry(const QByteArray& utf8, bool& created)
{
    auto it = statementCache_.find(utf8);
    created = it == statementCache_.end();
    if (created) {
        auto entry = std::make_unique<StatementCacheEntry>();
        // Its own bytes: a caller's text may live in a buffer its owner changes.
        entry->sql = QByteArray(utf8.constData(), utf8.size());
        it = statementCache_.emplace(entry->sql, std::move(entry)).first;
    }
    return *it->second;
}

Statement Connection::lease(StatementCacheEntry& entry)
{
    if (!entry.free.empty()) {
        StatementCacheEntry::Free free = std::move(entry.free.back());
        entry.free.pop_back();
        return Statement(this, &entry, cacheGeneration_, free.statement, std::move(free.memory));
    }
    const QByteArray& utf8 = entry.sql;
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    const int rc =
        sqlite3_prepare_v3(handle_, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &statement, &tail);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(handle_));
        sqlite3_finalize(statement);
        throw Error(QStringLiteral("SQLite: %1 (in: %2)").arg(message, QString::fromUtf8(utf8)));
    }
    if (!statement)
        throw Error(QStringLiteral("SQLite: empty statement"));
    // One statement at a time: text after the first statement is refused, not silently dropped.
    if (tail && !QByteArray(tail).trimmed().isEmpty()) {
        sqlite3_finalize(statement);
        throw Error(
            QStringLiteral("SQLite: only one statement can be run at a time (in: %1)").arg(QString::fromUtf8(utf8)));
    }
    return Statement(this, &entry, cacheGeneration_, statement, nullptr);
}

Statement Connection::leaseFrom(StatementCacheEntry& entry, bool created)
{
    try {
        return lease(entry);
    } catch (...) {
        // A text that does not prepare is not kept.
        if (created) {
            const QByteArray key = entry.sql;
            statementCache_.erase(key);
        }
        throw;
    }
}

void Connection::returnStatement(Statement& statement)
{
    // A statement leased before the cache was emptied goes with the cache it came from.
    if (statement.generation_ != cacheGeneration_ || statement.entry_->free.size() >= kFreePerText) {
        sqlite3_finalize(statement.statement_);
        return;
    }
    // A buffer that ran out is emptied, and replaced by a larger one while it holds less than a few
    // leases' texts (so that texts which change from lease to lease do not empty it every time);
    // the next lease binds every text afresh.
    BindMemory& memory = *statement.memory_;
    if (statement.textFull_) {
        const qsizetype wanted = kLeasesOfTextRoom * statement.textWanted_;
        if (wanted > memory.textCapacity && memory.textCapacity < kMostTextRoom) {
            memory.textCapacity =
                int(std::min<qsizetype>(kMostTextRoom, std::max<qsizetype>(wanted, 2 * memory.textCapacity)));
            memory.texts = std::make_unique<char[]>(std::size_t(memory.textCapacity));
        }
        memory.emptyTexts();
    }
    statement.entry_->free.push_back({statement.statement_, std::move(statement.memory_)});
}

void Connection::finalizeCached()
{
    for (auto& [sql, entry] : statementCache_)
        for (StatementCacheEntry::Free& free : entry->free)
            sqlite3_finalize(free.statement);
    statementCache_.clear();
    ++cacheGeneration_;
}

void Connection::execute(const QString& sql)
{
    char* error = nullptr;
    const int rc = sqlite3_exec(handle_, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errmsg(handle_));
        sqlite3_free(error);
        throw Error(QStringLiteral("SQLite: %1 (in: %2)").arg(message, sql));
    }
}

const QByteArray& Connection::levelStatement(std::vector<QByteArray>& texts, const char* verb, int level)
{
    if (texts.size() <= std::size_t(level))
        texts.resize(std::size_t(level) + 1);
    QByteArray& text = texts[std::size_t(level)];
    if (text.isEmpty())
        text = QByteArray(verb) + savepointName(level).toUtf8();
    return text;
}

void Connection::runCached(const QString& sql)
{
    Statement statement = prepare(sql);
    statement.run();
}

QStringList Connection::tableNames()
{
    QStringList names;
    Statement statement = prepare(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                       "ORDER BY name"));
    while (statement.step())
        names << statement.text(0);
    return names;
}

QString Connection::tableName(const QString& name)
{
    Statement statement =
        prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?1) "
                               "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
    statement.bindText(1, name);
    return statement.step() ? statement.text(0) : QString();
}

std::shared_ptr<const TableInfo> Connection::tableInfo(const QString& name)
{
    auto info = findTableInfo(name);
    if (!info)
        throw Error(
            QStringLiteral("Table '%1' does not exist in folder '%2'").arg(name, QDir::toNativeSeparators(folder_)));
    return info;
}

std::shared_ptr<const TableInfo> Connection::findTableInfo(const QString& name)
{
    ReadScope scope(*this);
    {
        Statement version = prepare(QStringLiteral("PRAGMA schema_version"));
        const int current = version.step() ? int(version.int64(0)) : -1;
        if (current != schemaVersion_) {
            tables_.clear();
            schemaVersion_ = current;
        }
    }
    const QString key = tableKey(name);
    if (auto it = tables_.find(key); it != tables_.end())
        return *it;
    if (tableName(name).isEmpty())
        return nullptr;
    auto info = std::make_shared<const TableInfo>(readTableInfo(name));
    tables_.insert(key, info);
    return info;
}

Connection::ReadScope::ReadScope(Connection& connection) : connection_(connection)
{
    if (connection_.depth_ == 0 && connection_.readDepth_ == 0 && sqlite3_get_autocommit(connection_.handle_)) {
        Statement begin = connection_.prepare(QStringLiteral("BEGIN"));
        begin.run();
        began_ = true;
    }
    ++connection_.readDepth_;
}

Connection::ReadScope::~ReadScope()
{
    --connection_.readDepth_;
    if (!began_)
        return;
    try {
        Statement commit = connection_.prepare(QStringLiteral("COMMIT"));
        commit.run();
    } catch (...) {
        sqlite3_exec(connection_.handle_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

TableInfo Connection::readTableInfo(const QString& requested)
{
    TableInfo info;
    info.name = tableName(requested);
    if (info.name.isEmpty())
        throw Error(QStringLiteral("Table '%1' does not exist in folder '%2'")
                        .arg(requested, QDir::toNativeSeparators(folder_)));

    bool autoIncrement = false;
    {
        Statement sql = prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1"));
        sql.bindText(1, info.name);
        if (sql.step())
            autoIncrement = sql.text(0).contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    }
    {
        Statement columns = prepare(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?1)"));
        columns.bindText(1, info.name);
        int keyColumns = 0;
        int keyColumn = -1;
        while (columns.step()) {
            const bool inKey = columns.int64(2) > 0;
            const QString declared = columns.text(1);
            ColumnInfo column;
            const ColumnDef def = columnFromDeclaredType(columns.text(0), declared, false);
            column.name = def.name;
            column.quoted = quoteIdentifier(def.name);
            column.type = def.type;
            column.size = def.size;
            if (inKey) {
                ++keyColumns;
                keyColumn = int(info.columns.size());
            }
            info.columnByLowerName.insert(column.name.toLower(), int(info.columns.size()));
            info.columns.push_back(column);
        }
        if (keyColumns == 1 && autoIncrement && info.columns[std::size_t(keyColumn)].type == FieldType::Long) {
            info.columns[std::size_t(keyColumn)].type = FieldType::AutoInc;
            info.autoIncColumn = keyColumn;
            IndexInfo primary;
            primary.unique = true;
            IndexColumn column;
            column.name = info.columns[std::size_t(keyColumn)].name;
            column.column = keyColumn;
            primary.columns.push_back(column);
            info.primary = primary;
        }
    }
    {
        const QString prefix = info.name + QLatin1String(kIndexSeparator);
        Statement list = prepare(QStringLiteral("SELECT name, \"unique\" FROM pragma_index_list(?1) ORDER BY name"));
        list.bindText(1, info.name);
        std::vector<std::pair<QString, bool>> physical;
        while (list.step())
            physical.emplace_back(list.text(0), list.int64(1) != 0);
        for (const auto& [physicalName, unique] : physical) {
            if (!physicalName.startsWith(prefix, Qt::CaseInsensitive))
                continue;
            IndexInfo index;
            index.name = physicalName.mid(prefix.size());
            index.physicalName = physicalName;
            index.unique = unique;
            Statement columns = prepare(
                QStringLiteral("SELECT name, \"desc\", coll FROM pragma_index_xinfo(?1) WHERE key = 1 ORDER BY seqno"));
            columns.bindText(1, physicalName);
            while (columns.step()) {
                IndexColumn column;
                column.name = columns.text(0);
                column.column = info.columnIndex(column.name);
                column.descending = columns.int64(1) != 0;
                column.caseInsensitive =
                    columns.text(2).compare(QLatin1String(turkish::kCollationNoCase), Qt::CaseInsensitive) == 0;
                if (column.column < 0)
                    continue; // an expression index made elsewhere
                index.columns.push_back(column);
            }
            if (index.columns.empty())
                continue;
            index.descending = index.columns.front().descending;
            index.caseInsensitive = std::any_of(index.columns.begin(), index.columns.end(),
                                                [](const IndexColumn& c) { return c.caseInsensitive; });
            if (index.name.isEmpty()) {
                if (!info.primary)
                    info.primary = index;
            } else {
                info.indexes.push_back(index);
            }
        }
    }
    return info;
}

void Connection::schemaChanged()
{
    tables_.clear();
    schemaVersion_ = -1;
    finalizeCached();
    everythingWritten();
}

quint64 Connection::dataVersion(const QString& key) const
{
    const auto it = tableGenerations_.find(key);
    return allGeneration_ + (it == tableGenerations_.end() ? 0 : it->second);
}

quint64* Connection::tableGeneration(const QString& key)
{
    return &tableGenerations_[key];
}

void Connection::tableWritten(const QString& key)
{
    ++tableGenerations_[key];
}

void Connection::everythingWritten()
{
    ++allGeneration_;
    ++keptGeneration_;
}

void Connection::checkExternalChanges()
{
    // Inside a transaction no other connection can commit, and its start already counted as a
    // change of everything: there is nothing to ask.
    if (depth_ > 0)
        return;
    askExternalChanges();
}

void Connection::checkExternalChangesKept()
{
    if (depth_ > 0) {
        if (externalAskedInTransaction_)
            return;
        externalAskedInTransaction_ = true;
    }
    askExternalChanges();
}

void Connection::askExternalChanges()
{
    // The version moves with every commit of another connection, also one made before this
    // connection's transaction began, and never with this connection's own.
    Statement statement = prepare(QStringLiteral("PRAGMA data_version"));
    const qint64 version = statement.step() ? statement.int64(0) : -1;
    if (externalVersion_ >= 0 && version != externalVersion_)
        everythingWritten();
    externalVersion_ = version;
}

void Connection::beginLevel(bool joined)
{
    levels_.resize(std::size_t(depth_));
    Level level{sqlite3_total_changes64(handle_), joined, true, false};
    if (joined && depth_ > 0 && levels_.back().joined) {
        level.own = false;
    } else if (depth_ == 0) {
        execute(QStringLiteral("BEGIN IMMEDIATE"));
        // From here on no other connection can write: rows read inside the transaction stay as
        // read until this connection writes them. Rows read before it may not, unless the store
        // says no other connection committed since they were read (kept reads ask it once
        // inside, checkExternalChangesKept).
        ++allGeneration_;
        externalAskedInTransaction_ = false;
    } else {
        prepare(levelStatement(savepointSql_, "SAVEPOINT ", depth_)).run();
    }
    levels_.push_back(level);
    ++depth_;
}

void Connection::commitLevel()
{
    if (depth_ <= 0)
        throw Error(QStringLiteral("No transaction to commit"));
    const Level& level = levels_.back();
    if (level.failed)
        throw Error(QStringLiteral("A write inside the transaction failed; it cannot be committed"));
    if (level.own) {
        if (depth_ == 1)
            execute(QStringLiteral("COMMIT"));
        else
            prepare(levelStatement(releaseSql_, "RELEASE ", depth_ - 1)).run();
    }
    --depth_;
    levels_.resize(std::size_t(depth_));
}

void Connection::rollbackLevel() noexcept
{
    if (depth_ <= 0)
        return;
    const Level level = std::size_t(depth_) <= levels_.size() ? levels_[std::size_t(depth_) - 1] : Level{};
    if (!level.own) {
        // Nothing is undone here: the enclosing level holds what this one wrote and must roll
        // back with it. The views keep their rows; edits begun inside this level are dropped.
        --depth_;
        levels_.resize(std::size_t(depth_));
        levels_.back().failed = true;
        lastRollbackChangedRows_ = false;
        rereadViewsAfterRollback();
        return;
    }
    try {
        if (depth_ == 1) {
            if (!sqlite3_get_autocommit(handle_))
                execute(QStringLiteral("ROLLBACK"));
        } else {
            const QString name = savepointName(depth_ - 1);
            execute(QStringLiteral("ROLLBACK TO ") + name + QStringLiteral("; RELEASE ") + name);
        }
    } catch (...) {
        // A failed rollback leaves SQLite to undo the transaction itself; nothing more to do here.
    }
    --depth_;
    lastRollbackChangedRows_ = std::size_t(depth_) >= levels_.size()
        || sqlite3_total_changes64(handle_) != levels_[std::size_t(depth_)].changes;
    levels_.resize(std::size_t(depth_));
    tables_.clear();
    schemaVersion_ = -1;
    if (lastRollbackChangedRows_)
        everythingWritten();
    rereadViewsAfterRollback();
}

void Connection::rereadViewsAfterRollback() noexcept
{
    for (Table* view : views_)
        view->dropEditAfterRollback();
    // A view's listeners may close or open views meanwhile: each one still registered re-reads.
    const std::vector<Table*> views = views_;
    for (Table* view : views)
        if (std::find(views_.begin(), views_.end(), view) != views_.end())
            view->rereadAfterRollback();
}

void Connection::registerView(Table* view)
{
    if (std::find(views_.begin(), views_.end(), view) == views_.end())
        views_.push_back(view);
    viewsById_.insert(view->viewId(), view);
}

void Connection::unregisterView(Table* view)
{
    views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
    viewsById_.remove(view->viewId());
    if (lastCheckView_ == view)
        lastCheckView_ = nullptr;
}

std::exception_ptr Connection::takeCheckFailure()
{
    std::exception_ptr failure;
    std::swap(failure, checkFailure_);
    return failure;
}

void Connection::runRecordCheck(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    auto* connection = static_cast<Connection*>(sqlite3_user_data(context));
    if (argc < 2) {
        sqlite3_result_error(context, "record check: too few arguments", -1);
        return;
    }
    const qint64 id = sqlite3_value_int64(argv[0]);
    if (!connection->lastCheckView_ || connection->lastCheckId_ != id) {
        connection->lastCheckView_ = connection->viewsById_.value(id, nullptr);
        connection->lastCheckId_ = id;
    }
    Table* view = connection->lastCheckView_;
    if (!view) {
        sqlite3_result_error(context, "record check: the view is not open", -1);
        return;
    }
    try {
        sqlite3_result_int(context, view->acceptStoredRow(sqlite3_value_int64(argv[1]), argc - 2, argv + 2) ? 1 : 0);
    } catch (...) {
        // The first failure is the one the caller sees; the statement stops at it.
        if (!connection->checkFailure_)
            connection->checkFailure_ = std::current_exception();
        sqlite3_result_error(context, "record check failed", -1);
    }
}

} // namespace db::detail
