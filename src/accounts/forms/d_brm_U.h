#pragma once

// The currency card Td_brm_F ("DÖVİZ KART KAYDI") on Data.dvz_brm: symbol, name, the daily-rate
// switch and the rates valid now ("Şu An Geçerli Kurlar ; ", renewed every 5 seconds and after
// every command); "&Yeni Kur Girişi" opens the rate form on a new rate, "Kur &Raporu" the rate
// report, "Döviz B&ul" the currency finder. F4 new, F2 save, F3 cancel, Ctrl+F3 delete, Esc close.

#include "accounts/forms/currency_screen.h"

class QLabel;
class QTimer;

class Td_brm_F : public accounts::CurrencyScreen {
    Q_OBJECT

public:
    struct Hooks {
        std::function<void()> rateForm;   // Td_kur_F on the current currency
        std::function<void()> rateReport; // the rate report
        std::function<void()> finder;     // Td_bul_F (sets doviz_secildi)
    };

    explicit Td_brm_F(core::TData& data, Hooks hooks = {}, QWidget* parent = nullptr);
    ~Td_brm_F() override;

    QLabel* buyingLabel() const { return buying_; }
    QLabel* sellingLabel() const { return selling_; }

    // The rates valid now of the current currency on the card.
    void showRatesNow();
    // "&Yeni Kur Girişi".
    void ToolButtonYENIHAREKETClick();
    // The card's result: it went back to the rate form that opened it for a new rate.
    bool newRateAsked() const { return newRateAsked_; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Every command is followed by the rates valid now.
    void runCommand(const std::function<void()>& command) override;

private:
    void build();

    std::function<void()> rateForm_;
    QLabel* buying_ = nullptr;
    QLabel* selling_ = nullptr;
    QTimer* timer_ = nullptr;
    bool prepared_ = false;
    bool newRateAsked_ = false;
};
