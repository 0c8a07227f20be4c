#pragma once

// A database file looked into without the program's shared connection: opened read-only through a
// connection of its own, which is closed when the object goes. Nothing is written into the file or
// beside it, so a file that is not (or not yet) the program's own (a backup to be restored, say)
// can be checked before anything is decided about it.

#include <QString>
#include <QStringList>
#include <optional>

struct sqlite3;

namespace db {

// Opens `file` read-only so that the engine makes no file beside it: a file without its write-ahead
// log beside it is opened as unchanging (SQLite's "immutable" URI: no lock, no log, no shared
// memory file even for a file in WAL mode); a file with its log beside it is opened read-only as
// it is, since the log holds part of its data (the log's files are there already). The
// connection is the caller's to close (also after a failure). SQLite's result code.
int openWithoutWriting(const QString& file, sqlite3** handle);

// How much of the file is read before it counts as whole: the engine's quick check (every page
// and b-tree), or only its schema (a file that opens as a database; for a file whose pages were
// checked already, or are checked by the caller's copy of it).
enum class ReadCheck { Pages, SchemaOnly };

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& file, ReadCheck check = ReadCheck::Pages);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Why the file cannot be read as a database: missing, not a database, damaged (the engine's
    // quick check: every page and b-tree; with ReadCheck::SchemaOnly only a schema that cannot be
    // read); nullopt when it reads whole.
    std::optional<QString> problem() const { return problem_; }

    bool hasTable(const QString& name) const; // without regard to case
    // The first column of every row of a statement of our own (no outside input); empty when the
    // statement fails.
    QStringList firstColumn(const char* sql) const;

private:
    sqlite3* handle_ = nullptr;
    std::optional<QString> problem_;
};

} // namespace db
