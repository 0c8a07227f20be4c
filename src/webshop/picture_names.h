#pragma once

// Renaming the stock cards' picture files after their stock codes, so that the pictures the send
// pass names in the shop ("<web path>/<STOKKODU>.<ext>") are the files to upload.

#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Table;
}

namespace webshop {

struct PictureRename {
    QString oldPath;
    QString newPath;
};

// The path a picture takes: its folder (everything before the last "\" or "/"), the separator the
// program writes ("\" as stored paths are written, "/" where the path has no "\"), the stock code,
// "." and the old extension (empty when the file name has none). Empty when the picture has no
// folder or the code is no plain file name (empty, a separator, "..", a drive or wildcard sign).
QString pictureNameAfterCode(const QString& path, const QString& stockCode);

struct PictureRenameResult {
    int renamed = 0;
    QStringList failures; // "<old>  >>başarısız<<  <new>"
};

// Walks `stok` from its first row: each card with a picture whose path differs from the new
// path gets its file renamed and `FOTO_YOLU` set and posted; `failed` is told of every file that
// could not be renamed (or the card not posted), and the walk goes on.
PictureRenameResult renamePicturesAfterCodes(db::Table& stok,
                                             const std::function<void(const PictureRename&)>& failed = {});

} // namespace webshop
