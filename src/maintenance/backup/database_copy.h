#pragma once

// A consistent copy of one data folder's database file, taken while the program (or another
// program) keeps writing to it. The copy reads one snapshot of the source through a connection of
// its own, so it holds exactly the rows committed at the moment it started, and is checked by the
// engine (PRAGMA quick_check: every page and b-tree of the copy) before it takes the target's name. A failed or damaged copy never
// replaces a file already in the target.

#include <QString>
#include <functional>
#include <optional>

namespace maintenance {

// Pages copied so far and pages in all, after every step of the copy.
using PageProgress = std::function<void(qint64 done, qint64 total)>;

// How the copy is checked before it counts: the engine's full integrity check (structure, every
// index against its table), its quick check (structure, pages, constraints; no index look-ups), or
// not at all.
enum class CopyCheck { Full, Quick, None };

// How the copy reads its source: the program's own live file (read and write access, a snapshot
// while writers go on), or a file that must be left exactly as it is (a backup being restored:
// opened so that the engine makes no file beside it, db::openWithoutWriting).
enum class CopySource { Live, LeftUntouched };

struct DatabaseCopyOptions {
    CopySource source = CopySource::Live;
    int pagesPerStep = 2048; // progress is reported after every step
    // The quick check: the full one looks every index entry up in its table through the Turkish
    // collations and takes some 25 times as long as the copy of a large company.
    CopyCheck check = CopyCheck::Quick;
};

// Copies the database file `sourceFile` into `targetFile` (overwritten when it is there; its
// leftover log files are removed). Returns the reason of a failure in the engine's own words,
// nullopt on success.
std::optional<QString> copyDatabaseFile(const QString& sourceFile, const QString& targetFile,
                                        const PageProgress& progress = {}, const DatabaseCopyOptions& options = {});

// The engine's integrity check of a database file: nullopt when it answers "ok", else the first
// lines of its answer (or why it could not be opened).
std::optional<QString> integrityProblem(const QString& file, CopyCheck check = CopyCheck::Full);

} // namespace maintenance
