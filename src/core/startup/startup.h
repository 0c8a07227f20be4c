#pragma once

// The start-up of the program and the main form's activation, without the window: FormCreate
// (folders, pending restore), FormShow (root tables, first company, folder checks, the
// repair-and-upgrade loop, state words, quick-access bar, updater file) and FormActivate
// (settings row, automatic backup, daily rates, login, default code lists). The main form
// (Tmenu_F) runs them and shows what they set through StartupView; tests run them headless.

#include <QDate>
#include <QString>
#include <functional>

#include "core/startup/startup_services.h"
#include "core/startup/upgrade_loop.h"

namespace core {

struct MenuPictures {
    QString bigPicture;       // i_ayar.MENU_RESIM_YOLU
    QString smallPicture;     // i_ayar.ALPHA25
    bool stretch = false;     // MENU_RESIM_ORTALA_UZAT
    bool transparent = false; // MENU_RESIM_TRANSPARENT
};

// What the start-up shows on the main form.
class StartupView {
public:
    virtual ~StartupView();
    virtual void setMainCaption(const QString& caption) = 0;
    virtual void showActiveCompany(const QString& name, const QString& warningLine) = 0;
    virtual void applyMenuPictures(const MenuPictures& pictures) = 0;
    virtual void setQuickBarShown(bool shown) = 0;
    // The footer panel's one line of the maker's support contacts.
    virtual void showFooter(const QString& line) = 0;
    virtual void maximise() = 0;
    virtual bool userLoggedIn() const = 0;
};

enum class ShowEnd {
    Completed,       // every step ran
    NoCompany,       // no company was created or chosen: no company table was opened
    FolderMissing,   // the data root or the company folder is missing (its message was shown)
    FolderReadOnly,  // the data root or the company folder cannot be written (its message was shown)
    LoopAborted,     // an unrecognised database error: tables closed, help form shown
    TemplateMissing, // the template folder freedb is missing: no table opened, help form shown
    Failed,          // an error ended a step (shown through the application-wide handler)
};

// "VORKANTIS KALVEROS PROGRAMI v5.01" (the caption has no leading blank and names the program once)
QString mainCaption();
// The footer panel's line: the maker's support web address and e-mail address.
QString footerLine();

class Startup {
public:
    Startup(StartupServices services, StartupView& view);

    const StartupServices& services() const { return services_; }
    // Parts wired after the main form exists fill their hooks here (before the start-up runs).
    StartupServices& services() { return services_; }

    // Fixes the folders of the run from the program folder and finishes a pending restore swap
    // (its messages are shown as plain boxes).
    void formCreate(const QString& programFolder);
    // Runs the show steps on Data() and Data2().
    ShowEnd formShow();
    // Runs the activation steps; does nothing before a completed show and while it already runs.
    void formActivate();

    bool started() const { return started_; }
    const LoopResult& loopResult() const { return loop_; }

    // The company commands of the main menu: the card (on its favourites page when asked; after which a deleted active company closes
    // every table and opens the chooser at once), and the chooser followed by the program options
    // and the default code lists of the chosen company.
    void companyCard(bool favouritesPage = false);
    void chooseCompany();
    // The automatic repair with its caller flags.
    void repair(bool silent, bool keepTablesOpen);

    // The repair-and-upgrade loop on Data() and Data2(), with the limits and codes of its kind (the
    // company chooser runs LoopKind::Chooser).
    LoopResult runLoop(LoopKind kind);

    // Hands an error that ended a step or a command to the application-wide handler
    // (services().applicationError, else an error box "Hata").
    void reportError(const std::exception& error);

    // Today for the activation steps (tests set a fixed day).
    void setToday(std::function<QDate()> today) { today_ = std::move(today); }

private:
    ShowEnd showSteps();
    void activationSteps();
    bool firstStart();
    void pointCompanyOptions();
    void databaseErrorForm(const QString& text);
    void settingsRow();
    void automaticBackup();
    void seedDefaultCodeLists();
    void takeActiveCompanyNames();
    void applyCompanySettingsToView();
    void moveUpdaterFile();
    void activeCompanyDeleted();

    StartupServices services_;
    StartupView& view_;
    LoopResult loop_;
    bool started_ = false;
    QString dataHeldIn_; // the folder of an unfinished restore swap that holds the data
    bool activating_ = false;
    bool backupOfferedThisRun_ = false;
    bool backupFoldersSettled_ = false;
    bool backupWindowJustClosed_ = false; // the next activation is the one its closing causes
    std::function<QDate()> today_;
};

} // namespace core
