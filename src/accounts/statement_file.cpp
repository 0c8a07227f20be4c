/*
 * Builds the full path for a PDF from a folder and a free-text name, creating the folder on the
 * way and returning an empty path on failure.
 */
#include "accounts/statement_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace accounts {

QString defaultPdfFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents.isEmpty() ? QDir::homePath() : documents).filePath(QStringLiteral("KALVEROS PDF"));
}

// For example "../a:b" becomes ".._a_b", loses its leading dots and ends as "_a_b.pdf".
QString pdfFileName(const QString& name)
{
    QString clean;
    clean.reserve(name.size());
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c))
            clean += QLatin1Char('_');
        else
            clean += c;
    }
    // No name of the folder itself or of its parent, no hidden file.
    while (!clean.isEmpty() && (clean.front() == QLatin1Char('.') || clean.front().isSpace()))
        clean.remove(0, 1);
    clean = clean.trimmed();
    if (clean.isEmpty())
        clean = QStringLiteral("fatura");
    // Cut before the extension is added, so a long name still ends in ".pdf".
    return clean.left(200) + QStringLiteral(".pdf");
}

QString pdfPathIn(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    // Needs the mkpath above: canonicalFilePath is empty for a folder that does not exist.
    const QDir dir(QFileInfo(folder).canonicalFilePath());
    const QString path = dir.filePath(pdfFileName(name));
    if (QFileInfo(path).absolutePath() != dir.absolutePath())
        return {};
    return path;
}

} // namespace accounts
