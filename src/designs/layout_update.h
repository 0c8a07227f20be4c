#pragma once

// When a design's layout file is out of date, and how it is made again: the reminder's decision by
// the design's change and generation stamps, and the update — the kind's template copied over the
// design's file after a backup of the day, then the design written into it.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>

namespace designs {

// A date and time stamp of a design (compared by isStale of layout_generation.h: a file never
// stamped as made is stale).
struct Stamp {
    QDate date;
    QTime time;
};

enum class Reminder {
    Nothing,             // no layout file is used, or it is newer than the design
    UpdateWithoutAsking, // the file is missing: it is made at once
    AskToUpdate,         // the design changed after the file was made
};
// `changed` is DATE1/TIME1, `generated` DATE2/TIME2; the engine flag is LOGICAL25.
Reminder reminderFor(bool layoutFileEngine, bool fileExists, const Stamp& changed, const Stamp& generated);

// The question of the reminder.
inline const QString kReminderQuestion = QStringLiteral("Bu Dizayna Göre; Fast Report Dosyası Şimdi Güncellensin Mi?");

// The day's backup of a layout file: its name, "__" and the day as yyyyMMdd.
QString dayBackupName(const QString& fileName, const QDate& day);

struct LayoutUpdatePaths {
    QString templateFile; // the kind's template in the template folder
    QString target;       // the design's file in the company folder
    // Where the day's backups go, tried in order (each made when missing): the first that takes
    // the copy keeps it.
    QStringList backupFolders;
};

enum class UpdateOutcome { Updated, NoTemplate, Declined, BackupRefused, CopyFailed, NotGenerated };

// The update: a missing template is reported and nothing happens; an existing file is replaced
// only after the question (unless `confirmed`, as after the reminder's Yes) and after its backup
// of the day (an earlier backup of the same day is replaced). A backup that cannot be made in any
// of the folders (none can be made, every copy fails) is reported and the user decides whether the
// file is replaced without it. A template that cannot be copied stops the update before the design is
// written, so that the old file is never filled a second time. `generate` writes the design into
// the fresh copy and stamps it; false when it could not (it has said why).
UpdateOutcome updateLayoutFile(const LayoutUpdatePaths& paths, bool confirmed, const QDate& today,
                               const std::function<bool()>& generate);

} // namespace designs
