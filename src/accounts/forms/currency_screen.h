#pragma once

// What the currency card (Td_brm_F) and the rate form (Td_kur_F) have in common beside a record
// screen's (a button that leaves them is refused while their table is unsaved): "Kur &Raporu"
// goes back to the rate report when that opened the screen, else opens it; "Döviz B&ul" opens the
// finder and moves Data.dvz_brm to a chosen currency; "Çıkış" closes.

#include <functional>

#include "core/forms/record_screen.h"

namespace accounts {

class CurrencyScreen : public core::RecordScreen {
    Q_OBJECT

public:
    QWidget* control(const QString& field) const;

    // "Kur &Raporu", "Döviz B&ul".
    void openRateReport();
    void findCurrency();

protected:
    struct Openers {
        std::function<void()> rateReport;
        std::function<bool()> finder; // Td_bul_F; true when a currency was chosen (dvz_brm_2)
    };

    CurrencyScreen(core::TData& data, const Setup& setup, Openers openers, QWidget* parent);
    ~CurrencyScreen() override;

    // A button of the side bar whose click runs `command` through runCommand.
    QPushButton* addCommand(QBoxLayout* buttons, const char* objectName, const QString& text,
                            std::function<void()> command, bool enabled);
    // "Kur &Raporu", "Döviz B&ul", the space, "Çıkış".
    void addClosingCommands(QBoxLayout* buttons);

    // How a command of the side bar runs: its error reported.
    virtual void runCommand(const std::function<void()>& command);

private:
    Openers openers_;
};

} // namespace accounts
