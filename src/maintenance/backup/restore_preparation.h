#pragma once

// A restore from a dated backup folder, made ready for the next start: the backup (the data root's
// files and its company folders) is checked page by page, copied beside the data root under a new
// name (the copy's databases checked to open with their tables; the start checks its pages), the
// live folders of the companies a backup of the active company only does not hold are copied
// into it as they are now (so those companies keep their data), and
// the swap file "yedektenal.txt" is written naming it and the name the current data will take. At
// the next start the program swaps the folders (core::runPendingRestoreSwap) before it opens any
// table, so no open table is ever replaced under the running program.

#include <QDateTime>
#include <QString>
#include <variant>

namespace maintenance {

struct RestorePlan {
    QString restoredName; // the copied backup, beside the data root
    QString oldDataName;  // what the current data root will be called after the swap
    // A backup of the active company only ("Sadece Aktif İşyerini Yedekle"): the company it
    // restores, and the companies of its list whose live data were copied beside it unchanged.
    bool activeOnly = false;
    QString restoredCompany; // code
    QString restoredCompanyName;
    QStringList keptCompanies;
};

// The user's words for what a ready restore will bring back (empty for a backup of every company).
QString restoredCompaniesText(const RestorePlan& plan);

// The copy and the swap file, under the progress window; on failure the reason (nothing is left
// behind but the message). A backup the program could not start on (core::restoredFolderRefusal)
// is refused before the copy.
std::variant<RestorePlan, QString> prepareRestore(const QString& programFolder, const QString& backupFolder,
                                                  const QDateTime& now);

} // namespace maintenance
