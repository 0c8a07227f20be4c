#pragma once

// The currency card Td_brm_F ("DÖVİZ KART KAYDI") on Data.dvz_brm: symbol, name, the daily-rate
// switch and the rates valid now ("Şu An Geçerli Kurlar ; ", renewed every 5 seconds and after
// every command); "&Yeni Kur Girişi" opens the rate form on a new rate, "Kur &Raporu" the rate
// report, "Döviz B&ul" the currency finder. F4 new, F2 save, F3 cancel, Ctrl+F3 delete, Esc close.
// Opened for the daily-rate prompt (Start::DailyRatePrompt), it runs "&Yeni Kur Girişi" as it is
// activated, and the rate form it opens that way takes the prompt over.

#include "accounts/forms/currency_screen.h"

class QLabel;
class QTimer;

class Td_brm_F : public accounts::CurrencyScreen {
    Q_OBJECT

public:
    struct Hooks {
        // Td_kur_F on the current currency for a new rate; `dailyRatePrompt`: handed the card's
        // daily-rate prompt (Td_kur_F::Start::DailyRatePrompt).
        std::function<void(bool dailyRatePrompt)> rateForm;
        std::function<void()> rateReport; // the rate report
        std::function<bool()> finder;     // Td_bul_F; true when a currency was chosen (dvz_brm_2)
    };

    enum class Start { AsUsual, DailyRatePrompt };

    explicit Td_brm_F(core::TData& data, Hooks hooks = {}, QWidget* parent = nullptr, Start start = Start::AsUsual);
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

    std::function<void(bool)> rateForm_;
    QLabel* buying_ = nullptr;
    QLabel* selling_ = nullptr;
    QTimer* timer_ = nullptr;
    bool prepared_ = false;
    bool newRateAsked_ = false;
    // The daily-rate prompt this card was opened for, until a rate form opened here takes it.
    bool dailyRatePrompt_ = false;
};
