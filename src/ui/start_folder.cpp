/*
 * Returns the absolute path of the first existing folder, trying the remembered one before the
 * fallback, else the program's folder.
 */
#include "ui/start_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ui {

QString startFolder(const QString& remembered, const QString& fallback)
{
    for (const QString& folder : {remembered, fallback})
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return QDir(folder).absolutePath();
    return QCoreApplication::applicationDirPath();
}

} // namespace ui
