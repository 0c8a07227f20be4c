#pragma once

// What the currency card (Td_brm_F) and the rate form (Td_kur_F) have in common: a screen on one
// table of the currencies, named after its form, its open flag set while it shows and its source
// asked about when it closes; a button that leaves it is refused while that table is in edit or
// insert (the screen's own "... İşleminizi Tamamladıysanız,Önce İşleminizi Kaydedin." titled
// "Uyarı"); "Kur &Raporu" goes back to the rate report when that opened the screen, else opens it;
// "Döviz B&ul" opens the finder and moves Data.dvz_brm to a chosen currency; "Çıkış" closes; the
// user stamps (shown as the program settings say, from the first showing) and the navigator.

#include <functional>

#include "platform/app_state.h"
#include "ui/screen.h"

class QBoxLayout;
class QPushButton;

namespace core {
class TData;
}
namespace db {
class DataSet;
class DataSource;
}
namespace ui {
class Navigator;
}

namespace accounts {

class CurrencyScreen : public ui::Screen {
    Q_OBJECT

public:
    QWidget* control(const QString& field) const;
    QPushButton* button(const QString& objectName) const;
    ui::Navigator* navigator() const { return navigator_; }

    // "Kur &Raporu", "Döviz B&ul".
    void openRateReport();
    void findCurrency();

protected:
    struct Setup {
        QString formName;        // object name ("d_brm_F")
        platform::Flag shownFlag;
        QString sourceName;      // the screen's data source ("dvz_brm_S")
        QString unsavedText;     // the refusal while its table is being edited
        std::function<void()> rateReport;
        std::function<void()> finder;  // Td_bul_F (sets doviz_secildi)
    };

    CurrencyScreen(core::TData& data, Setup setup, QWidget* parent);
    ~CurrencyScreen() override;

    db::DataSource* source() const { return source_; }
    bool refusedWhileEditing();

    // A button of the side bar whose click runs `command` through runCommand.
    QPushButton* addCommand(QBoxLayout* buttons, const char* objectName, const QString& text, std::function<void()> command,
                            bool enabled);
    // "Kur &Raporu", "Döviz B&ul", the space, "Çıkış".
    void addClosingCommands(QBoxLayout* buttons);
    // The user stamps and the navigator at the bottom of `main`.
    void addFooter(QBoxLayout* main);
    // The stamps follow the program settings (the screen's first showing).
    void showStampsAsSet();

    // How a command of the side bar runs: its error reported.
    virtual void runCommand(const std::function<void()>& command);

    core::TData& data_;

private:
    Setup setup_;
    db::DataSource* source_;
    QWidget* stampPanel_ = nullptr;
    ui::Navigator* navigator_ = nullptr;
};

} // namespace accounts
