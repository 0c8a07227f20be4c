/*
 * Binds the folder onto itself, so that the read-only remount touches this mount alone. The
 * destructor unmounts even when the remount failed, since the bind is there already.
 */
#include "read_only_folder.h"

#include <QProcess>

namespace kvtest {

ReadOnlyFolder::ReadOnlyFolder(const QString& folder) : folder_(folder)
{
    mounted_ = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("--bind"), folder, folder}) == 0;
    if (mounted_)
        readOnly_ =
            QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro,bind"), folder})
            == 0;
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (mounted_)
        QProcess::execute(QStringLiteral("umount"), {folder_});
}

} // namespace kvtest
