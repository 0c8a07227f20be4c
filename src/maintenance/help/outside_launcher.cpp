#include "maintenance/help/outside_launcher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace maintenance {

OutsideLauncher::~OutsideLauncher() = default;

bool DesktopLauncher::startDetached(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    return QProcess::startDetached(program, arguments, workingFolder);
}

bool DesktopLauncher::openDocument(const QString& filePath)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(filePath));
}

} // namespace maintenance
