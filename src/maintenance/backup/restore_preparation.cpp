#include "maintenance/backup/restore_preparation.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "core/startup/restore_swap.h"
#include "db/database.h"
#include "maintenance/backup/folder_copy.h"
#include "ui/progress.h"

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
    // Gone before the caller's message: the check, then the copy in KiB.
    ui::ProgressRun progress(QStringLiteral("Geri Yüklenecek Yedek Denetleniyor..."), 1);
    // A backup the program could not start on is refused before anything is copied or moved. The
    // check only reads the backup (read-only connections of its own), every page of its databases.
    if (const std::optional<QString> why = core::restoredFolderRefusal(backupFolder))
        return *why;
    const QDir program(programFolder);
    const QString stamp = now.toString(QStringLiteral("yyyyMMdd_HHmmss"));
    RestorePlan plan{QLatin1String(core::kRestoredFolderPrefix) + stamp, QLatin1String(core::kOldDataFolderPrefix) + stamp};
    const QString restored = program.filePath(plan.restoredName);
    if (QFileInfo::exists(restored) || QFileInfo::exists(program.filePath(plan.oldDataName)))
        return QStringLiteral("Geri Yükleme Klasörü Zaten Var: ") + QDir::toNativeSeparators(restored);
    if (!program.mkdir(plan.restoredName))
        return QStringLiteral("Geri Yükleme Klasörü Oluşturulamadı: ") + QDir::toNativeSeparators(restored);

    const QDir backup(backupFolder);
    QStringList companies;
    for (const QString& name : backup.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name)) {
        // Company folders only: a plain name holding a database.
        if (core::isPlainFolderName(name)
            && QFileInfo(backup.filePath(name + QLatin1Char('/') + QLatin1String(db::Database::kFileName))).isFile())
            companies << name;
    }
    qint64 total = bytesToCopy(backupFolder);
    for (const QString& name : companies)
        total += bytesToCopy(backup.filePath(name));
    // KiB, so that the progress's whole numbers hold any size.
    progress.setLabel(QStringLiteral("Yedek Geri Yükleniyor..."));
    progress.target().setMaximum(int(std::max<qint64>(total / 1024, 1)));
    qint64 bytes = 0;
    CopyProgress copied;
    copied.advanced = [&](qint64 more) {
        bytes += more;
        progress.target().setPosition(int(bytes / 1024));
        progress.target().refresh();
    };

    // The backup is only read: its databases are opened so that the engine makes no file beside
    // them. Their pages were checked above, and the copy's are checked again by the start that
    // puts it in place (core::runPendingRestoreSwap), so the copy itself is not checked here.
    DatabaseCopyOptions leftUntouched;
    leftUntouched.source = CopySource::LeftUntouched;
    leftUntouched.check = CopyCheck::None;
    QList<FileFailure> failures = copyFolderFiles(backupFolder, restored, copied, leftUntouched).failures;
    for (const QString& name : companies) {
        const QString target = QDir(restored).filePath(name);
        if (!QDir().mkdir(target)) {
            failures.append({QDir::toNativeSeparators(backup.filePath(name)), QStringLiteral("klasör oluşturulamadı")});
            continue;
        }
        failures += copyFolderFiles(backup.filePath(name), target, copied, leftUntouched).failures;
    }
    if (!failures.isEmpty()) {
        QDir(restored).removeRecursively();
        return failureText(failures);
    }
    // What was copied is whole: every database there, opening, with its tables.
    if (const std::optional<QString> why = core::restoredFolderRefusal(restored, db::ReadCheck::SchemaOnly)) {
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
