// The program's main block: the single-instance guard, the splash form, the program's one
// composition (app::Program: data modules, rules, hooks, handlers, screens, progress window), then
// the message loop (the main form runs the start-up when it is first shown). A logout or shutdown
// (SIGTERM, SIGHUP) closes the main form as its window's close does (Tmenu_F::closeForSessionEnd).

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <memory>

#include "app/program/program.h"
#include "core/forms/Menu_U.h"
#include "core/forms/splash_U.h"
#include "core/startup/globals.h"
#include "core/startup/single_instance_guard.h"
#include "maintenance/advice/guarded_application.h"
#include "platform/termination_signals.h"
#include "ui/screen.h"

namespace {

// The program folder is the executable's folder. KALVEROS_PROGRAM_FOLDER, for tests only, puts
// the program folder in another folder; the program itself has no command-line options and no
// other environment settings.
QString programFolder()
{
    const QString forTests = qEnvironmentVariable("KALVEROS_PROGRAM_FOLDER");
    if (!forTests.isEmpty())
        return QDir::cleanPath(QFileInfo(forTests).absoluteFilePath());
    return QCoreApplication::applicationDirPath();
}

} // namespace

int main(int argc, char* argv[])
{
    maintenance::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kalveros"));
    QApplication::setOrganizationName(QStringLiteral("kalveros"));

    // Boxes shown before the main form sets its caption carry the program's name.
    ui::setProgramCaption(core::program_adi);

    const QString folder = programFolder();
    core::ProgramLocks locks(folder);
    if (const std::optional<int> refused = locks.startRefusal())
        return *refused;

    // A logout or shutdown (SIGTERM, SIGHUP) asks the program to close the way its window's close
    // does, from the start on: it is no longer ended in the middle of its work.
    platform::TerminationSignals sessionEnd;

    // The program's title is in the main form's caption and every screen takes that caption; Qt's
    // application display name would add the name to each caption once more, so it stays unset.
    auto splash = std::make_unique<Tsplash_F>();
    splash->show();
    splash->repaint();

    int result = 0;
    {
        app::Program program(folder, [&splash] {
            if (splash)
                splash->repaint();
        });
        splash.reset();
        // The start's restore swap may have put another folder in the data root's place.
        if (const std::optional<int> refused = locks.refusalAfterSwap())
            return *refused;

        Tmenu_F& menu = program.mainForm();
        QObject::connect(&sessionEnd, &platform::TerminationSignals::requested, &menu, &Tmenu_F::closeForSessionEnd);
        if (sessionEnd.wasRequested()) // asked while the program was being made
            QTimer::singleShot(0, &menu, &Tmenu_F::closeForSessionEnd);
        menu.setRunsStartupWhenShown(true);
        menu.show();
        menu.raise();
        menu.activateWindow();
        result = QApplication::exec();
    }
    return result;
}
