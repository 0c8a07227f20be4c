#pragma once

// What the database-error help form shows and looks up, apart from the form: the outside repair
// and restore tools, the static help text, the backup-location text built from the program
// settings and the paste instructions.

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace maintenance {

inline constexpr const char* kRepairToolFile = "TRASKEL.exe";
inline constexpr const char* kRestoreToolFile = "Yedekten_AL.exe";
inline constexpr const char* kHelpFolder = "Help";
inline constexpr const char* kPasteInstructionsFile = "yedekten_alma_islemi.txt";

// The tool's file in the program's Help folder, else in the program folder; empty when neither
// holds it.
QString findOutsideTool(const QString& programFolder, const QString& fileName);

// The message for a tool that neither folder holds.
QString missingToolText(const QString& programFolder, const QString& fileName, const QString& programTitle);
// The message for a tool that is there but could not be started.
QString toolNotStartedText(const QString& toolPath);

// What an opening error that the table store reports in its own words (a damaged, unreadable,
// read-only, full or locked database file, a missing table, which it names) means and what the
// user can do, in Turkish; empty for any other text. The help form shows it above the raw message.
QString openingErrorExplanation(const QString& errorText);

// "Kısa Bir Bilgilendirme..": static text, one entry per line.
QStringList shortInformationLines();

// The backup folder of the program settings (g_ayar.YEDEKLENECEKDIZIN in the data root); nullopt
// when the settings table cannot be read.
std::optional<QString> readBackupFolder(const QString& dataRoot);

// "Yedeklerim Nerede Bulunur?": nullopt for an unreadable settings table, else the folder setting
// (possibly empty); the examples are made from today's date.
QStringList backupLocationLines(const std::optional<QString>& backupFolder, const QString& programFolder,
                                const QDate& today);

// "Yedek Nereye Yapıştırılır?" and the file it is saved to.
QStringList pasteInstructionLines(const QString& programFolder);
QString pasteInstructionsFilePath(const QString& programFolder);

} // namespace maintenance
