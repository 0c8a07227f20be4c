#pragma once

// Files of a folder as the tests compare and make them: every file under a folder with a digest of
// its bytes (hidden files too), a copy of a whole folder tree, a file's bytes read and written.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kvtest {

QByteArray readFileBytes(const QString& path);
// Writes `bytes` as the whole file; false when it cannot.
bool writeFileBytes(const QString& path, const QByteArray& bytes);
// "relative/path sha1" for every file under `folder`, sorted.
QStringList folderContents(const QString& folder);
// Copies every file and folder under `from` into `to` (made when missing); false when one fails.
bool copyFolderTree(const QString& from, const QString& to);

} // namespace kvtest
