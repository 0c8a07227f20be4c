#include "maintenance/backup/restore_preparation.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "core/startup/restore_swap.h"
#include "db/database.h"
#include "maintenance/backup/folder_copy.h"

namespace maintenance {

namespace {

QString failureText(const QList<FileFailure>& failures)
{
    QStringList lines{QStringLiteral("Yedek Kopyalanamadı! Aşağıdaki Dosyalar Okunamadı:"), QString()};
    for (const FileFailure& failure : failures)
        lines << failure.file + QStringLiteral("  (") + failure.reason + QLatin1Char(')');
    return lines.join(QLatin1Char('\r'));
}

} // namespace

std::variant<RestorePlan, QString> prepareRestore(const QString& programFolder, const QString& backupFolder,
                                                  const QDateTime& now)
{
    // A backup the program could not start on is refused before anything is copied or moved. The
    // check only reads the backup (read-only connections of its own); the copy is checked again.
    if (const std::optional<QString> why = core::restoredFolderRefusal(backupFolder))
        return *why;
    const QDir program(programFolder);
    const QString stamp = now.toString(QStringLiteral("yyyyMMdd_HHmmss"));
    RestorePlan plan{QStringLiteral("DATA_YEDEKTEN_") + stamp, QStringLiteral("DATA_ONCEKI_") + stamp};
    const QString restored = program.filePath(plan.restoredName);
    if (QFileInfo::exists(restored) || QFileInfo::exists(program.filePath(plan.oldDataName)))
        return QStringLiteral("Geri Yükleme Klasörü Zaten Var: ") + QDir::toNativeSeparators(restored);
    if (!program.mkdir(plan.restoredName))
        return QStringLiteral("Geri Yükleme Klasörü Oluşturulamadı: ") + QDir::toNativeSeparators(restored);

    // The backup is only read: its databases are opened so that the engine makes no file beside them.
    DatabaseCopyOptions leftUntouched;
    leftUntouched.source = CopySource::LeftUntouched;
    QList<FileFailure> failures = copyFolderFiles(backupFolder, restored, {}, leftUntouched).failures;
    const QDir backup(backupFolder);
    for (const QString& name : backup.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name)) {
        // Company folders only: a plain name holding a database.
        if (!core::isPlainFolderName(name)
            || !QFileInfo(backup.filePath(name + QLatin1Char('/') + QLatin1String(db::Database::kFileName))).isFile())
            continue;
        const QString target = QDir(restored).filePath(name);
        if (!QDir().mkdir(target)) {
            failures.append({QDir::toNativeSeparators(backup.filePath(name)), QStringLiteral("klasör oluşturulamadı")});
            continue;
        }
        failures += copyFolderFiles(backup.filePath(name), target, {}, leftUntouched).failures;
    }
    if (!failures.isEmpty()) {
        QDir(restored).removeRecursively();
        return failureText(failures);
    }
    if (const std::optional<QString> why = core::restoredFolderRefusal(restored)) {
        QDir(restored).removeRecursively();
        return *why;
    }

    QSaveFile swap(program.filePath(QString::fromLatin1(core::kRestoreSwapFile)));
    if (!swap.open(QIODevice::WriteOnly | QIODevice::Text)
        || swap.write((plan.restoredName + QLatin1Char('\n') + plan.oldDataName + QLatin1Char('\n')).toUtf8()) < 0
        || !swap.commit()) {
        QDir(restored).removeRecursively();
        return QStringLiteral("Geri Yükleme Dosyası Yazılamadı: ") + QDir::toNativeSeparators(swap.fileName());
    }
    return plan;
}

} // namespace maintenance
