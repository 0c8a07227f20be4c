#pragma once

// Names of dated backup folders: the day folder of a date, and the check of a folder name typed by
// the user in place of it.

#include <QDate>
#include <QString>
#include <optional>

namespace maintenance {

// The day folder's name: year, month and day digits run together (20250301).
QString dayFolderName(const QDate& date);

// Why a typed name cannot be a backup folder inside the backup folder: empty, a path (separators,
// a drive or an absolute path), "." or "..", a ".." anywhere, wildcards (* ? [ ]), control
// characters or characters no file system takes (< > : " |); nullopt when it can.
std::optional<QString> typedFolderNameRefusal(const QString& name);

} // namespace maintenance
