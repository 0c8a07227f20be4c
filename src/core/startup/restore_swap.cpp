#include "core/startup/restore_swap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "db/database.h"
#include "db/query.h"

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

std::optional<QString> restoredFolderRefusal(const QString& restoredPath)
{
    const QString shown = QDir::toNativeSeparators(restoredPath);
    const QFileInfo folder(restoredPath);
    if (folder.isSymLink())
        return QStringLiteral("Geri Yüklenecek ") + shown
            + QStringLiteral(" Bir Bağlantı (Kısayol); Gerçek Bir Klasör Olmalı. Verileriniz Değiştirilmedi.");
    const QFileInfo file(QDir(restoredPath).filePath(QLatin1String(db::Database::kFileName)));
    bool whole = folder.isDir() && file.isFile() && !file.isSymLink();
    if (whole) {
        try {
            db::Database restored = db::Database::open(restoredPath);
            for (const char* table : {"isyeri", "aktif", "g_ayar"})
                whole = whole && restored.hasTable(QString::fromLatin1(table));
            if (whole) {
                db::Query check(restored, QStringLiteral("PRAGMA quick_check"));
                check.open();
                whole = !check.isEmpty() && check.field(0).asString() == QLatin1String("ok");
            }
        } catch (const std::exception&) {
            whole = false;
        }
    }
    if (whole)
        return std::nullopt;
    return QStringLiteral("Geri Yüklenecek ") + shown
        + QStringLiteral(" Klasöründe Geçerli Bir Veri Tabanı Bulunamadı. Verileriniz Değiştirilmedi.");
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
