#pragma once

// The pending data-folder swap that the outside restore tool leaves in the program folder as
// "yedektenal.txt": line 1 names the folder holding the restored data, line 2 the new name for the
// current data folder. Both are plain folder names inside the program folder.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "db/read_only_file.h"

namespace core {

struct RestoreSwapResult {
    bool pending = false; // a swap file (or a swap under way) was there
    bool swapped = false; // the restored folder is now the data root
    QStringList messages; // plain messages to show the user, in order
    // Not empty when the data root is missing and the data lie in this folder of a swap that could
    // not be finished nor undone: the start must not make an empty data root in their place.
    QString dataHeldIn;
};

inline constexpr const char* kRestoreSwapFile = "yedektenal.txt";
// The swap's journal beside the data root: the step about to be taken and both folder names,
// written whole and flushed to the disk before each step, removed (flushed too) when the swap ends.
inline constexpr const char* kRestoreSwapJournalFile = "yedektenal_adim.txt";
// The restored folders of refused swap files, one a line: a refused swap ends (its swap file goes)
// and leaves its folder to the user, which no later start removes as a stopped restore copy.
inline constexpr const char* kRefusedRestoreFile = "yedektenal_reddedildi.txt";
// The names the restore gives its folders: the copied backup and the data it replaces, each with a
// stamp "yyyyMMdd_HHmmss".
inline constexpr const char* kRestoredFolderPrefix = "DATA_YEDEKTEN_";
inline constexpr const char* kOldDataFolderPrefix = "DATA_ONCEKI_";

// The steps of the swap, in order; the journal names the one about to be taken.
enum class SwapStep {
    MoveDataAside,  // the data root becomes the folder of line 2
    MoveRestoredIn, // the restored folder (line 1) becomes the data root
    Finish,         // the swap file is removed
    ClearJournal,   // the journal is removed
};
// Called before each step once the journal names it (tests stop the swap there).
using SwapStepHook = std::function<void(SwapStep)>;

// Runs the swap when the file is there, as one step that the next start finishes or undoes
// whenever it was stopped: the data root is renamed to line 2 and the restored folder (line 1)
// becomes the data root, each rename written down in the journal first. A swap the journal shows
// under way is finished (the restored folder goes in) or, when the restored folder is gone, undone
// (the old data go back); a swap stopped by a start that kept no journal is read from the folders.
// A name that is not a plain folder name, a restored folder that is a link or holds no whole data
// root, and a second name already taken refuse the swap, once: the swap file is removed (the
// folder it names stays, written down in kRefusedRestoreFile) and the message says so. When the
// second rename fails the first is rolled back and the swap file stays, so that a swap that failed
// on the way can be retried after the cause is mended.
RestoreSwapResult runPendingRestoreSwap(const QString& programFolder, const QString& dataFolderName,
                                        const SwapStepHook& beforeStep = {});

// Removes the restore copies (kRestoredFolderPrefix and a stamp) that neither the swap file, the
// journal nor the record of refused swaps names: a restore stopped while it copied the backup. The data root is never touched.
// One plain message per removed copy.
QStringList removeStoppedRestoreCopies(const QString& programFolder);

// A backup that is being written (or was, when its program died) goes by its name with this
// suffix; the one it replaces is moved aside under its name with the second. Neither is a backup.
// A database copy under way has the first suffix after the database's file name.
inline constexpr const char* kUnfinishedBackupSuffix = ".yedekleniyor";
inline constexpr const char* kReplacedBackupSuffix = ".degistiriliyor";
bool isUnfinishedBackupName(const QString& name);

// Why the restored folder cannot become the data root, in the user's words; nullopt when it can.
// Refused: a symbolic link (the folder, a company folder or a database: told as a link); a backup
// that never finished (its folder under a staging name, or a database copy of it left under way);
// no data root that opens whole (its database with the root tables, passing the engine's quick
// check); its active company's folder missing, or (for a backup of every company) the folder of a
// company of its own company list; any company folder whose database is missing, damaged or not a
// company database. A backup of the active company only may lack the other companies' folders. Every database is opened read-only by a connection of the check's
// own that makes no file (db::ReadOnlyFile), so the folder checked is never written to.
// `check` db::ReadCheck::SchemaOnly leaves the engine's quick check out (every database still has
// to open and hold its tables): for a folder whose databases were checked page by page already.
std::optional<QString> restoredFolderRefusal(const QString& restoredPath,
                                             db::ReadCheck check = db::ReadCheck::Pages);

// What a backup holds by the option that made it: "Tüm İşyerleri Verilerini Yedekle" holds every
// company of its company list, "Sadece Aktif İşyerini Yedekle" (its settings row's TUMUNUYEDEKLE
// not true) the data root's tables and the active company; `notHeld` are the codes of its company
// list that such a backup has no folder of (their data are the live ones). All empty for a folder
// without a readable data root.
struct BackupContents {
    bool activeOnly = false;
    QString activeCode;
    QString activeName;
    QStringList listed;  // the company list's codes, in key order
    QStringList notHeld; // activeOnly: listed companies without a folder in the backup
};
BackupContents backupContents(const QString& backupPath);

// A plain folder name: not empty, not "." or "..", no path separators, no control characters.
bool isPlainFolderName(const QString& name);

} // namespace core
