#include "maintenance/backup/restore_preparation.h"

#include <QDir>
#include <QFileInfo>

#include "core/data/program_folders.h"
#include "core/startup/restore_swap.h"
#include "db/database.h"
#include "maintenance/backup/folder_copy.h"
#include "platform/durable_files.h"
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

QString restoredCompaniesText(const RestorePlan& plan)
{
    if (!plan.activeOnly)
        return {};
    QString company = plan.restoredCompany;
    if (!plan.restoredCompanyName.isEmpty())
        company = plan.restoredCompanyName + QStringLiteral(" (") + plan.restoredCompany + QLatin1Char(')');
    QString text = QStringLiteral("Bu Yedek Sadece Aktif İşyerinin Yedeği: Yedekten Geri Yüklenecek İşyeri ") + company
        + QStringLiteral("; Programın Genel Tabloları da Yedekteki Haliyle Gelecek.");
    if (!plan.keptCompanies.isEmpty())
        text += QStringLiteral("\r\rYedekte Olmayan İşyerlerinin (") + plan.keptCompanies.join(QStringLiteral(", "))
            + QStringLiteral(") Bilgileri Şu Anki Halleriyle Korunacak.");
    return text;
}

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
    for (const QString& code : core::backupContents(backupFolder).notHeld)
        total += bytesToCopy(program.filePath(QLatin1String(core::kDataFolderName) + QLatin1Char('/') + code));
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
    // A backup of the active company only holds no folder of the other companies: their live data
    // go into the restored data as they are (each database a snapshot of its own, checked), so that
    // the restore brings back the one company and leaves the others whole.
    const core::BackupContents contents = core::backupContents(backupFolder);
    plan.activeOnly = contents.activeOnly;
    plan.restoredCompany = contents.activeCode;
    plan.restoredCompanyName = contents.activeName;
    const QDir live(program.filePath(QLatin1String(core::kDataFolderName)));
    for (const QString& code : contents.notHeld) {
        const QFileInfo folder(live.filePath(code));
        if (!core::isPlainFolderName(code) || !folder.isDir() || folder.isSymLink())
            continue; // neither the backup nor the live data have it
        const QString target = QDir(restored).filePath(code);
        if (!QDir().mkdir(target)) {
            failures.append({QDir::toNativeSeparators(folder.filePath()), QStringLiteral("klasör oluşturulamadı")});
            continue;
        }
        failures += copyFolderFiles(folder.filePath(), target, copied).failures;
        plan.keptCompanies << code;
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

    // The copy's company folders are on the disk before the swap file makes the copy the one the
    // next start puts in place (each file's rename flushed its own folder already).
    const QString swapFile = program.filePath(QString::fromLatin1(core::kRestoreSwapFile));
    if (!platform::syncFolder(restored)
        || !platform::writeFileDurably(swapFile,
                                       (plan.restoredName + QLatin1Char('\n') + plan.oldDataName + QLatin1Char('\n')).toUtf8())) {
        QDir(restored).removeRecursively();
        return QStringLiteral("Geri Yükleme Dosyası Yazılamadı: ") + QDir::toNativeSeparators(swapFile);
    }
    return plan;
}

} // namespace maintenance
