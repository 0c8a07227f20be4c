#pragma once

// The application-wide exception handler: every error that no screen handles itself is shown in
// the standard error box, followed by advice for the engine messages the program knows; the
// missing-field errors of older data folders run their upgrade step once (the start-up loop then
// goes on at the next start).
//
// adviseException decides (no side effects, for tests); handleApplicationException shows and acts.
// src/maintenance/upgrade/README.md maps the old engine's messages to those of our table store.

#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "maintenance/upgrade/upgrade_step.h"
#include "core/startup/globals.h"
#include "platform/app_state.h"
#include "ui/messages.h"

namespace maintenance {

// Closing without asking is core::programdan_cikis_onaylandi (core/startup/globals.h), the flag the
// main form's close handler reads: set before the program closes itself after an upgrade or to
// start an outside tool.

enum class AdviceRule {
    None,                  // only the standard error box
    Silent,                // a silent abort: nothing at all
    KeyViolation,          // 1
    NetworkInitialization, // 4
    EngineLocked,          // 5
    NoDefaultPrinter,      // 6
    SpecialCharacter,      // 7
    MissingField,          // 8
    GroupNameIndex,        // 9
};

struct ExceptionAdvice {
    AdviceRule rule = AdviceRule::None;
    std::optional<ui::Message> errorBox; // the standard box, shown first
    std::vector<ui::Message> before;     // advice boxes and notices before the step
    QString inactiveDataSet;             // made inactive before the step
    std::optional<UpgradeStep> step;
    std::vector<ui::Message> after; // shown once the step has run without error
    bool writeNetworkAdviceFile = false;
    bool closeWithoutQuestion = false; // sets core::programdan_cikis_onaylandi before closing
    bool closeMainForm = false;
};

ExceptionAdvice adviseException(const QString& message, const QString& className);

// The standard error box: the program title as caption, the message with a full stop added when
// its last character sorts after ".".
ui::Message standardErrorBox(const QString& message);

// What the handler needs of the running program. The program installs them once; without them the
// handler only shows its boxes (no step runs without folders).
struct ExceptionHandlerHooks {
    std::function<std::optional<UpgradeFolders>()> folders;
    std::function<void(const QString& dataSet)> deactivateDataSet;
    std::function<void(UpgradeStep, const UpgradeFolders&)> runStep; // default: runUpgradeStep
    std::function<void()> closeMainForm;                             // default: closes "menu_F"
    std::function<bool(const QString& filePath)> openFile;           // default: the desktop's opener
    QString programFolder;                                           // default: the executable's folder
};
void setExceptionHandlerHooks(ExceptionHandlerHooks hooks);
const ExceptionHandlerHooks& exceptionHandlerHooks();

// Shows and acts as adviseException says. An error raised by the step leaves the handler at once
// and is handled in its turn (once; a further error gets the standard box only).
void handleApplicationException(const QString& message, const QString& className);
void handleApplicationException(const std::exception& error);

// Closes the main form through the installed hook (or the top-level window "menu_F"). With
// core::programdan_cikis_onaylandi set it closes without the exit question.
void closeProgramMainForm();

// The class name of an exception as the help form shows it: "db::FieldNotFoundError".
QString exceptionClassName(const std::exception& error);

// "Help/Network_Initialization_COZUMU.txt" in the program folder, and its lines.
QString networkAdviceFilePath(const QString& programFolder);
QStringList networkAdviceFileLines();

} // namespace maintenance
