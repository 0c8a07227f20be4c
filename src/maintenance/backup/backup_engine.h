#pragma once

// The backups of the data folders into dated folders: the backup on request (isyeri_yedekle, the
// settings screen's buttons and the external disk) and the automatic backup (otomatik_yedekle, run
// inside the automatic backup window). A day folder under the backup folder gets the data root's
// own files and one folder per backed-up company. Every database is copied consistently and
// checked before the backup counts. The copy is made under a staging name and takes its own only
// when whole (staged_folder.h); when any file fails, the staged copy goes, the user is told which
// files (and, on a full disk, what to free), and the date of the last backup
// (g_ayar.SONYEDEKTARIHI) stays as it was, so the automatic backup stays due.

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "maintenance/backup/database_copy.h"
#include "maintenance/backup/disk_fullness.h"
#include "maintenance/backup/folder_copy.h"

namespace core {
class TData;
}

namespace ui {
class Progress;
}

namespace maintenance {

// What the engine needs apart from the tables. Unset members take the program's own.
struct BackupHooks {
    DriveMeter meter;                         // measureDrive
    std::function<void()> openThinningAdvice; // the disk warning's "Yes": Tyedek_sil_F
    std::function<QDate()> today;             // QDate::currentDate
};

// The automatic backup window as the run fills it.
class AutomaticBackupView {
public:
    virtual ~AutomaticBackupView();
    virtual void setHeading(const QString& text) = 0;     // "Tüm İşyerleri Yedekleniyor.." ...
    virtual void setFolderLabel(const QString& text) = 0; // "Data", then a company code
    virtual void setGaugeMaximum(qint64 bytes) = 0;
    virtual void advanceGauge(qint64 bytes) = 0;
    virtual void repaintNow() = 0;        // at every third step
    virtual void startClosingTimer() = 0; // the end of every run
};

// The outcome of the copy steps of one backup.
struct BackupRun {
    QString backupFolder;   // the folder holding the dated backups
    QString name;           // the backup's folder name in it (the day name or a typed one)
    QString dayFolder;      // where the backup went: its staging folder until it is whole, then its own
    qint64 bytesNeeded = 0; // what the copy takes
    int filesCopied = 0;
    QList<FileFailure> failures;
    QStringList companies; // codes backed up, in order
};

// What the automatic backup copies, settled on the screen's thread before the copy.
struct AutomaticPlan {
    QString dataRoot;
    QString backupFolder;
    QString dayName;
    QString dayFolder;          // the staging folder the copy goes into
    QStringList codes;          // the companies' folders, in table order
    bool activeMissing = false; // active-only backup without the active company's folder
};

class BackupEngine {
public:
    explicit BackupEngine(core::TData& data, BackupHooks hooks = {});

    // The backup on request from `sourceFolder` (the data root) into a day folder of `targetFolder`.
    // Every refusal and failure ends with its message and db::Abort.
    BackupRun isyeri_yedekle(const QString& sourceFolder, const QString& targetFolder);

    // The automatic backup from the data root into the backup folder of the settings. Never throws;
    // every stop ends with its message; in every case it ends by starting the window's timer.
    BackupRun otomatik_yedekle(AutomaticBackupView& view);

    // The same backup in three steps, so that the copy runs beside the user, off the screen's thread:
    // - planAutomatic (screen's thread): the settings, the refusals and the questions with their
    //   messages; nullopt when the run stopped there (its message shown, the closing timer started);
    // - copyAutomatic (any thread): only files and the engine's own connections, each database
    //   through the engine's backup in small steps with a pause between them, so the program's own
    //   saves go on meanwhile; it shows nothing;
    // - finishAutomatic (screen's thread): the staged copy takes its name and the date of the last
    //   backup is stored, or the staged copy goes and the failed files' message is shown; then the
    //   closing timer.
    std::optional<AutomaticPlan> planAutomatic(AutomaticBackupView& view);
    static BackupRun copyAutomatic(const AutomaticPlan& plan, ui::Progress& progress);
    void finishAutomatic(const AutomaticPlan& plan, BackupRun& run, AutomaticBackupView& view);

private:
    struct Companies;

    QDate today() const;
    // The name of the backup's folder in the target (what an interrupted backup left there put
    // right first); nullopt after a refusal (its message shown). `askWhenPresent`: ask before
    // writing over today's folder.
    std::optional<QString> dayName(const QString& targetFolder, bool askWhenPresent);
    // The run's staging folder made; false when it cannot be (its message shown).
    static bool beginRun(const QString& targetFolder, const QString& name, BackupRun& run);
    Companies companiesToCopy(const QString& sourceFolder) const;
    static void copyFolder(const QString& from, const QString& to, BackupRun& run, const CopyProgress& progress,
                           const DatabaseCopyOptions& options);
    // The one copy loop of both backups: the data root's own files, then every company's folder,
    // into run.dayFolder, told on `progress` in KiB (its label "Data", then each company's code).
    // False when the active company's folder is missing (only the data root's files went).
    static bool copyCompanies(const QString& root, const Companies& companies, BackupRun& run, ui::Progress& progress,
                              const DatabaseCopyOptions& options = {});
    bool finish(BackupRun& run);
    void diskTest(const QString& dataRoot) const;

    core::TData& data_;
    BackupHooks hooks_;
};

} // namespace maintenance
