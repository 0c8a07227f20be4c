#pragma once

// The repair-and-upgrade loop of the start-up (and, with its own limits and codes, of the company
// chooser). Each pass runs the silent automatic repair, whose final opening of all tables tells
// whether the company's tables are current: a missing field of a known table names the upgrade
// step that adds it; the step runs and the next pass tries again, up to the row's limit.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/startup/upgrade_dispatch.h"
#include "core/startup/upgrade_steps.h"

namespace core {

// The rows a pass matches its error against are the program's one dispatch table,
// upgradeDispatchRows() (the same rows the application-wide exception handler reads).
// What differs between the start-up and the company chooser is this parameter table: how many
// passes run at most, and which limit and code column of a row applies.
enum class LoopKind { Startup, Chooser };
inline constexpr int kStartupPasses = 9;
inline constexpr int kChooserPasses = 6;

struct LoopParameters {
    int maxPasses;
    int UpgradeDispatchRow::*limit; // a pass below the limit retries
    int UpgradeDispatchRow::*code;  // shown when a step runs at the limit
};
const LoopParameters& loopParameters(LoopKind kind);

struct LoopServices {
    // The silent repair with its final opening of all tables; raises what the opening raises.
    std::function<void()> repair;
    // Runs one upgrade step; its exceptions are not caught by the loop.
    std::function<void(UpgradeStep)> runStep;
    std::function<void(const QString& dataset)> closeDataset;
    std::function<void()> closeAllTables;
    // The database-error help form, given "Hata Mesajı : <message>\r\rHata Sınıfı : <class>".
    std::function<void(const QString& text)> databaseErrorForm;
};

enum class LoopEnd {
    Opened,     // a pass opened every table
    CodeShown,  // a step ran at its row's limit and its code message was shown
    PassesUsed, // the passes ran out without a code (chooser rows 1 to 13)
    Aborted,    // an unrecognised error: all tables closed, the help form shown; or a silent
                // abort of the repair, which has shown its own message: all tables closed
};

struct LoopResult {
    LoopEnd end = LoopEnd::Opened;
    int passes = 0;
    std::optional<int> code; // the code message shown
};

LoopResult runRepairAndUpgradeLoop(LoopKind kind, const LoopServices& services);

} // namespace core
