/*
 * Works out the path a stock card's picture should have from its stock code, and walks a table of
 * cards to bring files and paths into line. For each card the file is renamed first and the card
 * posted second, so that a post that fails can be answered by renaming the file back. A card that
 * fails is recorded and the walk goes on with the next one.
 */
#include "webshop/picture_names.h"

#include <QFile>
#include <QRegularExpression>
#include <exception>

#include "db/table.h"

namespace webshop {

QString pictureNameAfterCode(const QString& path, const QString& stockCode)
{
    static const QRegularExpression unsafe(QStringLiteral(R"([\\/:*?"<>|])"));
    const QString code = stockCode.trimmed();
    if (code.isEmpty() || code == QLatin1String(".") || code.contains(QLatin1String("..")) || code.contains(unsafe))
        return {};
    const int cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    if (cut < 0)
        return {};
    const QString folder = path.left(cut);
    // The path is cut at its last separator: "C:\foto\a.jpg" with code "K1" splits into "C:\foto"
    // and "a.jpg" and becomes "C:\foto\K1.jpg".
    const QString fileName = path.mid(cut + 1);
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : fileName.mid(dot + 1);
    // A path written with "\" keeps it; a path of this system's own form ("/") keeps its own.
    const QChar sep = path.contains(QLatin1Char('\\')) ? QLatin1Char('\\') : QLatin1Char('/');
    return folder + sep + code + QLatin1Char('.') + extension;
}

namespace {

// A stored path as this computer opens it.
QString localPath(const QString& stored)
{
#ifdef Q_OS_WIN
    return stored;
#else
    QString p = stored;
    return p.replace(QLatin1Char('\\'), QLatin1Char('/'));
#endif
}

} // namespace

PictureRenameResult renamePicturesAfterCodes(db::Table& stok, const std::function<void(const PictureRename&)>& failed)
{
    PictureRenameResult result;
    for (stok.first(); !stok.eof(); stok.next()) {
        const QString oldPath = stok.fieldByName("FOTO_YOLU").asString();
        if (oldPath.isEmpty())
            continue;
        const QString newPath = pictureNameAfterCode(oldPath, stok.fieldByName("STOKKODU").asString());
        if (newPath == oldPath)
            continue;
        // The tests run left to right: an empty new path never reaches the disk, and a file
        // already at the target counts as a failure, so another card's picture is not replaced.
        bool ok = !newPath.isEmpty() && !QFile::exists(localPath(newPath))
            && QFile::rename(localPath(oldPath), localPath(newPath));
        if (ok) {
            try {
                stok.edit();
                stok.fieldByName("FOTO_YOLU").setAsString(newPath);
                stok.post();
                ++result.renamed;
            } catch (const std::exception&) {
                stok.cancel();
                // The card keeps its old FOTO_YOLU, so the file has to go back to that name for
                // the card to find it.
                QFile::rename(localPath(newPath), localPath(oldPath));
                ok = false;
            }
        }
        if (!ok) {
            result.failures << oldPath + QStringLiteral("  >>başarısız<<  ") + newPath;
            if (failed)
                failed({oldPath, newPath});
        }
    }
    return result;
}

} // namespace webshop
