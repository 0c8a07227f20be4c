#pragma once

// The company chooser's steps without its window (Tsecim_F shows the grid and calls these):
// positioning on the active company when it shows, the choice of the highlighted company with its
// own repair-and-upgrade loop, and the rules that keep the chooser open until a company is chosen.

#include <functional>

#include "core/startup/upgrade_loop.h"

namespace core {

class TData;
class TData2;
class StartupView;

struct ChooserEnvironment {
    // The main form: its pictures and quick-access bar follow the chosen company. May be null.
    StartupView* view = nullptr;
    // The repair-and-upgrade loop with the chooser's limits and codes (LoopKind::Chooser).
    std::function<LoopResult()> runLoop;
    // The company settings (opened in first-setup mode when the currency symbols are empty).
    std::function<void()> companySettings;
    // The company card (when there is no company yet).
    std::function<void()> companyCard;
};

enum class ChoiceEnd {
    FolderMissing, // "İşyeri Bilgileri İçin Gerekli ... Dizini Bulunamıyor!"; nothing changed
    LoopAborted,   // an unrecognised error: tables closed, help form shown; the chooser stays
    Chosen,        // the company is active and its tables open; the chooser closes
};

struct ChoiceResult {
    ChoiceEnd end = ChoiceEnd::FolderMissing;
    LoopResult loop;
};

// When the chooser shows: `isyeri` on the active company (when one is set).
void chooserShown(TData& data);

// "&TAMAM" on the highlighted `isyeri` row.
ChoiceResult chooseHighlightedCompany(TData& data, TData2& data2, const ChooserEnvironment& environment);

// The close rules; true when the chooser may close. Ends with `isyeri` on the active company.
bool chooserMayClose(TData& data, TData2& data2, const ChooserEnvironment& environment);

} // namespace core
