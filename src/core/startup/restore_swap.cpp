#include "core/startup/restore_swap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "db/database.h"
#include "db/read_only_file.h"

namespace core {

bool isPlainFolderName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')
            || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

bool isUnfinishedBackupName(const QString& name)
{
    return name.endsWith(QLatin1String(kUnfinishedBackupSuffix)) || name.endsWith(QLatin1String(kReplacedBackupSuffix));
}

namespace {

const QString kUnchanged = QStringLiteral(" Verileriniz Değiştirilmedi.");

// Tables that every company database has and a data root has not.
const char* const kCompanyTables[] = {"i_ayar", "stok", "cari", "fatura"};

QString databaseOf(const QString& folder)
{
    return QDir(folder).filePath(QLatin1String(db::Database::kFileName));
}

// A database copy left under way beside (or in place of) the folder's database: the backup did
// not finish.
bool copyUnderWay(const QString& folder)
{
    return QFileInfo::exists(databaseOf(folder) + QLatin1String(kUnfinishedBackupSuffix));
}

QString unfinishedText(const QString& shown)
{
    return QStringLiteral("Geri Yüklenecek Yedekteki ") + shown
        + QStringLiteral(" Klasörünün Yedeklenmesi Yarım Kalmış; Bu Yedek Eksik.") + kUnchanged;
}

// Why a company folder of the restored data cannot be started on; nullopt when it can.
std::optional<QString> companyRefusal(const QString& folder, db::ReadCheck check)
{
    const QString shown = QDir::toNativeSeparators(folder);
    if (copyUnderWay(folder))
        return unfinishedText(shown);
    const QFileInfo file(databaseOf(folder));
    if (QFileInfo(folder).isSymLink() || !file.isFile() || file.isSymLink())
        return QStringLiteral("Geri Yüklenecek Yedekteki ") + shown
            + QStringLiteral(" İşyeri Klasöründe Veri Tabanı Bulunamadı.") + kUnchanged;
    const db::ReadOnlyFile database(file.filePath(), check);
    if (database.problem())
        return QStringLiteral("Geri Yüklenecek Yedekteki ") + shown
            + QStringLiteral(" İşyeri Klasöründeki Veri Tabanı Okunamıyor ya da Bozuk.") + kUnchanged;
    for (const char* table : kCompanyTables)
        if (!database.hasTable(QString::fromLatin1(table)))
            return QStringLiteral("Geri Yüklenecek Yedekteki ") + shown
                + QStringLiteral(" Klasöründeki Veri Tabanı Bir İşyeri Veri Tabanı Değil.") + kUnchanged;
    return std::nullopt;
}

} // namespace

std::optional<QString> restoredFolderRefusal(const QString& restoredPath, db::ReadCheck check)
{
    // Everything is only read, through connections of the check's own that write nothing: the
    // folder may be a backup the user picked, which the restore must leave as it found it.
    const QString shown = QDir::toNativeSeparators(restoredPath);
    const QFileInfo folder(restoredPath);
    if (folder.isSymLink())
        return QStringLiteral("Geri Yüklenecek ") + shown
            + QStringLiteral(" Bir Bağlantı (Kısayol); Gerçek Bir Klasör Olmalı.") + kUnchanged;
    if (isUnfinishedBackupName(folder.fileName()) || (folder.isDir() && copyUnderWay(restoredPath)))
        return unfinishedText(shown);
    const QFileInfo file(databaseOf(restoredPath));
    bool whole = folder.isDir() && file.isFile() && !file.isSymLink();
    std::optional<db::ReadOnlyFile> root;
    if (whole) {
        root.emplace(file.filePath(), check);
        whole = !root->problem();
        for (const char* table : {"isyeri", "aktif", "g_ayar"})
            whole = whole && root->hasTable(QString::fromLatin1(table));
    }
    if (!whole)
        return QStringLiteral("Geri Yüklenecek ") + shown
            + QStringLiteral(" Klasöründe Geçerli Bir Veri Tabanı Bulunamadı.") + kUnchanged;

    // The company the restored data start on must be there, so must every company the backup's own
    // company list names (a company missing from it would be left behind in the data moved aside),
    // and every company folder the restore brings must hold a company database that opens whole.
    const QString active = root->firstColumn("SELECT KODU FROM aktif WHERE AKTIFISYERINO > 0").value(0).trimmed();
    QStringList listed;
    for (const QString& code : root->firstColumn("SELECT KODU FROM isyeri ORDER BY AUTO_ISYERINO"))
        if (!code.trimmed().isEmpty() && !listed.contains(code.trimmed()))
            listed << code.trimmed();
    root.reset();
    const QDir dir(restoredPath);
    if (!active.isEmpty()) {
        if (!isPlainFolderName(active) || !QFileInfo(dir.filePath(active)).isDir())
            return QStringLiteral("Geri Yüklenecek Yedekte Aktif İşyerinin (") + active
                + QStringLiteral(") Klasörü Bulunamadı; Bu Yedekle Program Açılamaz.") + kUnchanged;
        if (const std::optional<QString> why = companyRefusal(dir.filePath(active), check))
            return why;
    }
    for (const QString& code : listed) {
        if (code == active)
            continue;
        const QFileInfo folder(dir.filePath(code));
        if (!isPlainFolderName(code) || !folder.isDir() || folder.isSymLink())
            return QStringLiteral("Geri Yüklenecek Yedekte ") + code
                + QStringLiteral(" İşyerinin Klasörü Bulunamadı; Yedek Eksik ya da Yarım Kalmış.") + kUnchanged;
        if (const std::optional<QString> why = companyRefusal(folder.filePath(), check))
            return why;
    }
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name)) {
        if (name == active || listed.contains(name)
            || (!QFileInfo::exists(databaseOf(dir.filePath(name))) && !copyUnderWay(dir.filePath(name))))
            continue;
        if (const std::optional<QString> why = companyRefusal(dir.filePath(name), check))
            return why;
    }
    return std::nullopt;
}

RestoreSwapResult runPendingRestoreSwap(const QString& programFolder, const QString& dataFolderName)
{
    RestoreSwapResult result;
    const QDir program(programFolder);
    const QString swapFile = program.filePath(QString::fromLatin1(kRestoreSwapFile));
    QFile file(swapFile);
    if (!file.exists())
        return result;
    result.pending = true;

    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        result.messages << QStringLiteral("data yine değişmedi");
        return result;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    file.close();
    const QString restoredName = lines.value(0).trimmed();
    const QString oldDataName = lines.value(1).trimmed();

    if (!isPlainFolderName(restoredName) || !isPlainFolderName(oldDataName)) {
        result.messages << QStringLiteral("data yine değişmedi");
        return result;
    }

    const QString dataPath = program.filePath(dataFolderName);
    const QString oldDataPath = program.filePath(oldDataName);
    const QString restoredPath = program.filePath(restoredName);

    // The restored folder must be a real folder holding a data root that opens and is whole: the
    // current data are never moved aside for a link, an empty folder or a damaged database.
    if (const std::optional<QString> why = restoredFolderRefusal(restoredPath)) {
        result.messages << *why;
        return result;
    }
    if (QFileInfo::exists(oldDataPath) || QFileInfo(oldDataPath).isSymLink()) {
        result.messages << QStringLiteral("data yine değişmedi");
        return result;
    }

    const bool hadData = QFileInfo(dataPath).isDir();
    if (hadData && !QDir().rename(dataPath, oldDataPath)) {
        result.messages << QStringLiteral("data yine değişmedi");
        return result;
    }
    if (!QFileInfo(restoredPath).isDir() || !QDir().rename(restoredPath, dataPath)) {
        result.messages << QStringLiteral("yine değişmedi");
        if (hadData)
            QDir().rename(oldDataPath, dataPath); // put the current data back where it was
        return result;
    }

    result.swapped = true;
    QFile::remove(swapFile);
    return result;
}

} // namespace core
