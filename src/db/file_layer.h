#pragma once

// The file layer (SQLite VFS) the folders' connections open their files through: the default layer
// of the moment, except that a savepoint's journal moved from memory to disk is written in pieces
// the default layer takes whole. That lets a savepoint's journal stay in memory up to a size of our
// choosing (the library writes what it held in one call when it moves it to disk, and the default
// layer writes at most 128 KB - 1 bytes a call).

struct sqlite3_vfs;

namespace db::detail {

// Registered at the first call, in front of the default layer of that moment (a counting layer a
// benchmark put first stays in the path). Not the default for other code.
const char* fileLayerName();

// How many savepoint journals moved from memory to disk since the program started.
long long subJournalSpills();

} // namespace db::detail
