#pragma once

// The main form of the program (menu_F): the main menu and quick-access bar, the active
// company's name and warning line, the menu pictures, the hand-off routers and the exit question.
// It runs the start-up (core::Startup) when it is first shown and the activation steps whenever one
// of the program's modal screens closes and no other screen stays open (closing a message or input
// box does not count, nor does coming back from another program).
//
// Menu items are QActions named like their components ("SatFaturas1"); an item is enabled only
// when a command is set for it (setCommand), so items whose screens do not exist yet stay disabled.
// A submenu none of whose shown entries can run is disabled too, and so is a top menu, whatever
// the lock and the rights say (setTopMenuOpen). Every path to an item's command (menu, quick
// button, router, another screen through runItem) first checks the item's see-right
// (core::seeRightOfItem). A quick-access button runs only while its top menu is open and shown;
// the invoice buttons also with their invoice right. Every top menu and every entry within one menu
// has an Alt letter of its own (ui/alt_letters.h); top menus are named by their titles with or
// without the letter.

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>

#include "core/startup/hand_off.h"
#include "core/startup/startup.h"

class QLabel;
class QToolBar;
class QToolButton;

namespace core {
class FavouritesPanel;
class InfoPanels;
class MainClock;
class PictureMenu;
} // namespace core

class Tmenu_F : public QMainWindow, public core::StartupView {
    Q_OBJECT

public:
    explicit Tmenu_F(core::StartupServices services = {}, QWidget* parent = nullptr);
    ~Tmenu_F() override;

    static QString programTitle();

    core::Startup& startup() { return *startup_; }
    // Runs FormShow and the first FormActivate when the form is first shown (the program's main
    // switches it on; tests run the start-up themselves).
    void setRunsStartupWhenShown(bool on) { runsStartupWhenShown_ = on; }
    // FormShow followed by the first FormActivate.
    core::ShowEnd runStartup();

    QAction* action(const QString& name) const;
    // A menu item's command; the request is empty when the user runs the item, and names the record
    // to stand on when a router runs it after a hand-off.
    using Command = std::function<void(const core::OpenRequest& request)>;
    // Sets the command of a menu item and enables it.
    void setCommand(const QString& name, std::function<void()> command);
    void setCommand(const QString& name, Command command);
    bool hasCommand(const QString& name) const { return commands_.contains(name); }
    // Runs the item's command after its see-right; nothing when it has none or the right is
    // refused (with the right's refusal). Its errors go to the application-wide handler. After a
    // start-up that stopped before the tables were open, a command that needs them is refused
    // with a message (commandRunsWithoutTables).
    void runItem(const QString& name, const core::OpenRequest& request = {});
    // Runs `command` in the place of the item's own command, through the same refusals and the
    // same right (an opener that asks the item's screen for more than the item does); nothing when
    // the item has no command.
    void runItemAs(const QString& name, const std::function<void()>& command);
    // The commands that need no table: the help files and pages, the repair tool, the restore guide
    // (it reads the backup folder from the data root's file itself), about, exit.
    static bool commandRunsWithoutTables(const QString& name);
    // A company is chosen but its tables are closed (a repair that stopped before reopening them):
    // every command but those that need no table and those that reopen the tables is refused.
    static bool companyTablesClosed();
    static bool reopensCompanyTables(const QString& name);

    // The lock and the rights open or close a top menu by its title ("Stok").
    void setTopMenuOpen(const QString& title, bool open);
    bool topMenuOpen(const QString& title) const;
    // Recomputes the enabled state of the submenus, the top menus and the quick-access buttons.
    void refreshMenuStates();
    // Whether a quick-access button may run now (its item has a command and its top menu is open
    // and shown, or the user holds the invoice right of an invoice button).
    bool quickButtonMayRun(const QString& button) const;
    // The click of a quick-access button: runs its item when it may.
    void runQuickButton(const QString& button);
    void runCommand(core::MenuCommand command, const core::OpenRequest& request = {});
    static QString itemOf(core::MenuCommand command);

    // Hand-off routers: each runs the menu command its side's code names (nothing for None), giving
    // it the record the closing screen handed over.
    void acilacak_form(const core::HandOff<core::InvoiceHandOff>& handOff);
    void acilacak_taksit_formu(const core::HandOff<core::InstalmentHandOff>& handOff);
    void acilacak_uretim_formu(const core::HandOff<core::ProductionHandOff>& handOff);

    // "Programdan Çıkmak İstiyor Musunuz?"; on Yes the program closes without asking again.
    void Cikis1Click();
    // The session ends (a logout or shutdown asked the program to end): the program closes as the
    // window's close does, without the exit question, for the system asked: an automatic backup
    // under way finishes first with its notice (beforeExit); then every event loop ends, so the
    // program ends also when a screen is open. Asked again meanwhile, nothing more is done.
    void closeForSessionEnd();

    QToolBar* quickBar() const { return quickBar_; }
    core::InfoPanels& infoPanels() const { return *infoPanels_; }
    core::FavouritesPanel& favourites() const { return *favourites_; }
    core::PictureMenu& pictureMenu() const { return *pictureMenu_; }
    core::MainClock* clock() const { return clock_; }
    QString userName() const;
    void setUserName(const QString& name);

    // StartupView
    void setMainCaption(const QString& caption) override;
    void showActiveCompany(const QString& name, const QString& warningLine) override;
    void applyMenuPictures(const core::MenuPictures& pictures) override;
    void setQuickBarShown(bool shown) override;
    void showFooter(const QString& line) override;
    void maximise() override;
    bool userLoggedIn() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildQuickBar();
    void buildCentre();
    void buildPeriphery(QWidget* centre);
    void installOwnCommands();
    void screenClosed();

    std::unique_ptr<core::Startup> startup_;
    QHash<QString, QAction*> actions_;
    QHash<QString, Command> commands_;
    QHash<QString, bool> topOpen_; // by top menu title; open unless the lock or the rights closed it
    bool refreshing_ = false;
    QToolBar* quickBar_ = nullptr;
    QLabel* companyName_ = nullptr;    // DBText1
    QLabel* companyWarning_ = nullptr; // DBText2
    QLabel* userLabel_ = nullptr;      // Label_kullanici_adi
    QLabel* bigPicture_ = nullptr;     // Image_BuyukResim
    QLabel* smallPicture_ = nullptr;   // Image_kucukresim
    QLabel* footer_ = nullptr;         // SecretPanel1
    QWidget* globePanel_ = nullptr;    // Panel_dunya
    core::InfoPanels* infoPanels_ = nullptr;
    core::FavouritesPanel* favourites_ = nullptr;
    core::PictureMenu* pictureMenu_ = nullptr;
    core::MainClock* clock_ = nullptr;
    bool runsStartupWhenShown_ = false;
    bool startupScheduled_ = false;
    bool startupRunning_ = false;
    bool activationPending_ = false;
    bool sessionEnding_ = false;
    // The start-up stopped before the tables were opened (a missing or unreadable folder, a
    // database error): only the commands that need no table run (help, repair tool, restore, about,
    // exit).
    bool startupStopped_ = false;
};
