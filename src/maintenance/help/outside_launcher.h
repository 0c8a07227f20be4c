#pragma once

// Starting outside programs and opening documents. Programs are always started with an argument
// list, never through a shell, so no name or text can change what runs. Tests install a recorder.

#include <QString>
#include <QStringList>

namespace maintenance {

class OutsideLauncher {
public:
    virtual ~OutsideLauncher();
    // Starts the program detached, in the working folder; false when it could not be started.
    virtual bool startDetached(const QString& program, const QStringList& arguments, const QString& workingFolder) = 0;
    // Opens a document with the desktop's program for it; false when that failed.
    virtual bool openDocument(const QString& filePath) = 0;
};

// QProcess::startDetached and QDesktopServices::openUrl.
class DesktopLauncher : public OutsideLauncher {
public:
    bool startDetached(const QString& program, const QStringList& arguments, const QString& workingFolder) override;
    bool openDocument(const QString& filePath) override;
};

} // namespace maintenance
