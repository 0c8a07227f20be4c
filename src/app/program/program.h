#pragma once

// The program put together in one place. Creating a Program installs everything the running
// program has: the data modules with every table rule, the upgrade steps, the application-wide
// exception handler and its hooks, the record-changed guard and its dialog, the start-up services
// (company card, chooser and settings, program options, welcome question, database-error help
// form, login and menu lock), every screen opener of the main menu, the progress window and Qt's
// own texts in Turkish. The program's main and the composition test both start the program
// through it, so a hook the program leaves empty shows in a test.
//
//   app::Program program(programFolder);
//   program.mainForm().setRunsStartupWhenShown(true);
//   program.mainForm().show();

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Tmenu_F;

namespace app {

class Program {
public:
    // `step` runs between the creation steps (the splash repaints itself there).
    explicit Program(const QString& programFolder, const std::function<void()>& step = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Tmenu_F& mainForm();

    // The names of the start-up and exception-handler hooks that nothing fills, for the
    // composition test: each one is a service the running program would silently skip.
    QStringList emptyHooks() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// What must be in place before any data modules are made: every subsystem's table rules (run by
// core::DataModules), the automatic repair of the start-up loop, and the C library's numbers in
// the "C" locale (the application object takes the user's: "57,5" under tr_TR.UTF-8). Program calls it first; the
// test and benchmark programs call it from their main, so they run with the program's rules.
void installSubsystems();

// Loads Qt's own Turkish texts (standard dialogs, the edit fields' context menus) from the Qt
// translations folder; false when they are not installed.
bool loadQtTranslations();

} // namespace app
