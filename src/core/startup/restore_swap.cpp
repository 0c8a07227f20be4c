#include "core/startup/restore_swap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace core {

bool isPlainFolderName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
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

    const bool hadData = QFileInfo(dataPath).isDir();
    if (hadData && !QDir().rename(dataPath, oldDataPath)) {
        result.messages << QStringLiteral("data yine değişmedi");
        return result;
    }
    if (!QFileInfo(restoredPath).isDir() || !QDir().rename(restoredPath, dataPath)) {
        result.messages << QStringLiteral("yine değişmedi");
        if (hadData)
            QDir().rename(oldDataPath, dataPath);  // put the current data back where it was
        return result;
    }

    result.swapped = true;
    QFile::remove(swapFile);
    return result;
}

} // namespace core
