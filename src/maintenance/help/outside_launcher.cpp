/*
 * Forwards both launcher calls, to QProcess and to ui::openWithDesktop, and returns their success
 * or failure unchanged.
 */
#include "maintenance/help/outside_launcher.h"

#include <QProcess>

#include "ui/open_file.h"

namespace maintenance {

// Defined out of line, which gives the vtable a home here.
OutsideLauncher::~OutsideLauncher() = default;

bool DesktopLauncher::startDetached(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    return QProcess::startDetached(program, arguments, workingFolder);
}

bool DesktopLauncher::openDocument(const QString& filePath)
{
    return ui::openWithDesktop(filePath);
}

} // namespace maintenance
