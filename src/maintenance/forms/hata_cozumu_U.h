#pragma once

// Thata_cozumu_F: the database-error help form. Shown when the working company's tables cannot be
// opened for a reason no upgrade step covers: it shows the error and leads the user through the
// outside repair tool, a restore from a dated backup and contact with the maker. With most panels
// hidden it is the guide of the "Yedekten Al" menu command.

#include <QDate>
#include <QString>
#include <functional>

#include "ui/screen.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QFrame;
class QWidget;

namespace maintenance {

class OutsideLauncher;

// What the form needs of the running program. Unset members take the program's own: the
// executable's folder, the desktop launcher, the main form's close, today's date.
struct HelpFormEnvironment {
    QString programFolder;
    QString dataRoot;
    OutsideLauncher* launcher = nullptr;
    std::function<void()> closeAllTables; // tum_tablolari_kapat
    // Called before the restore guide shows: gives what opens again the tables open now, run when
    // the guide closes without a restore or an outside tool (the program goes on).
    std::function<std::function<void()>()> keepOpenTables;
    std::function<void()> closeMainForm;
    std::function<void()> openAbout; // the main form's about box
    std::function<QDate()> today;
    // The program's own restore from a backup the user picks, used when the outside restore tool
    // is not installed; true when the restore is ready and the program must close.
    std::function<bool(QWidget* parent)> restoreFromBackup;
};

} // namespace maintenance

class Thata_cozumu_F : public ui::Screen {
public:
    explicit Thata_cozumu_F(maintenance::HelpFormEnvironment environment = {}, QWidget* parent = nullptr);
    ~Thata_cozumu_F() override;

    // Error mode: "Hata Mesajı : " + the message, two line breaks, "Hata Sınıfı : " + the class.
    void setError(const QString& message, const QString& className);
    // The same with the opener's text as it is ("Hata Mesajı : ...", "Hata Sınıfı : ..."). A
    // message of the table store in its own words gets a Turkish explanation above it.
    void setErrorText(const QString& text);
    // Restore mode: the backups step only, under its own title.
    void setRestoreMode();

    // The commands of the buttons.
    void runRepairTool();
    void runRestoreTool();
    void showShortInformation();
    void showBackupLocation();
    void showPasteInstructions();
    void openContact();
    void hideHelpText();

private:
    void launchTool(const QString& fileName);
    void showHelpText(QPlainTextEdit* box);
    QString programFolder() const;

    maintenance::HelpFormEnvironment environment_;
    QLabel* title_ = nullptr;
    QLabel* errorLabel_ = nullptr;
    QWidget* errorHeading_ = nullptr;
    QWidget* errorPanel_ = nullptr;
    QWidget* stepsHeader_ = nullptr;
    QWidget* repairPanel_ = nullptr;
    QWidget* contactPanel_ = nullptr;
    QLabel* numberTwo_ = nullptr;
    QFrame* overlay_ = nullptr;
    QPlainTextEdit* shortInformation_ = nullptr;
    QPlainTextEdit* backupLocation_ = nullptr;
    QPlainTextEdit* pasteInstructions_ = nullptr;
};

namespace maintenance {

// The openers: the upgrade loops for an opening error no step covers, and the "Yedekten Al" command.
void showDatabaseErrorHelp(const QString& message, const QString& className, const HelpFormEnvironment& environment);
// The guide closes every table (the backup location, an outside tool); closed without a restore
// or a tool, it opens again what was open when it came (HelpFormEnvironment::keepOpenTables).
void showRestoreGuide(const HelpFormEnvironment& environment, QWidget* parent = nullptr);
// The opener of the start-up and chooser loops, given the text they make.
void showDatabaseErrorHelpText(const QString& text, const HelpFormEnvironment& environment, QWidget* parent = nullptr);

} // namespace maintenance
