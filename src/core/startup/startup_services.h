#pragma once

// What the start-up and the main form need from screens and services of other parts of the
// program. Each hook is optional: an empty hook is skipped (or, for the error forms, a plain error
// box stands in), so nothing is shown that the program cannot really do.

#include <QString>
#include <exception>
#include <functional>

#include "core/startup/hand_off.h"
#include "core/startup/upgrade_steps.h"

namespace core {

struct StartupServices {
    // The company card (Tisyeri_F): at the first start the user fills and saves the first
    // company in the row inserted into `isyeri`; saving it makes its folder from the template.
    // `favouritesPage`: it opens on the favourite web addresses.
    std::function<void(bool favouritesPage)> companyCard;
    // The company chooser (Tsecim_F): makes the chosen company active and runs its own repair
    // and upgrade loop.
    std::function<void()> companyChooser;
    // The company settings (Ti_ayar_F), on the invoices' page asked for; first-setup mode while
    // isyeri_ayarlari_zorunlu is set.
    std::function<void(InvoiceSettingsPage page)> companySettings;
    // Loads `prg_ayar` into the program option values (prg_ayar_tablosunu_degiskenlerine_ata_ve_kapat).
    std::function<void()> loadProgramOptions;
    // The welcome question of the first start, which offers the usage-training video.
    std::function<void()> welcome;
    // The database-error help form (Thata_cozumu_F) with its text. Empty: an error box titled
    // "VERİTABANINIZ AÇILIRKEN HATA OLUŞTU".
    std::function<void(const QString& text)> databaseErrorForm;
    // The application-wide exception handler, for errors that end a start-up step. Empty: an
    // error box titled "Hata" with the error's text.
    std::function<void(const std::exception& error)> applicationError;
    // The automatic backup form (Toto_ydk_F), opened when a backup is due.
    std::function<void()> automaticBackup;
    // Puts right, once a run before the automatic backup's due test, what an interrupted backup
    // left in the backup folders of the settings row (a backup that never finished is removed).
    std::function<void()> settleBackupFolders;
    // Called once the exit is decided, before the main form closes: an automatic backup under way
    // is finished first (its window says the program waits for it).
    std::function<void()> beforeExit;
    // The daily exchange-rate prompt (gunluk_doviz_kur_girisi_kontrolu).
    std::function<void()> dailyRatePrompt;
    // The login (OturumAc1Click) and the menu lock by login state (menu_kilit).
    std::function<void()> login;
    std::function<void()> lockMenus;
    // Warns, before the start writes anything, when the disk of the data root (of the program
    // folder before the first start made it) has next to no room left.
    std::function<void(const QString& folder)> lowRoomWarning;
    // Settles work on the data root that a crash interrupted (a year-end carry-over's new company
    // not yet in place), before the root tables are read.
    std::function<void(const QString& dataRoot)> settleDataRoot;
    // Runs an upgrade step. Empty: core::upgradeStepRunner().
    std::function<void(UpgradeStep)> upgradeStep;
};

} // namespace core
