#pragma once

// The rate form Td_kur_F ("DÖVİZ KURU KAYDI") on Data.dvz_dty, the rates of the current currency:
// the page "Kur &Kaydı" (date, time, buying and selling rate, description; the currency read-only)
// and the page "&Tüm Kurları" with all the currency's rates. It starts a new rate when the currency
// has none or when opened to start one (Start::NewRate), and after its currency card came back asking
// for one. Opened for the daily-rate prompt (Start::DailyRatePrompt), it starts one at its show and
// again at its first activation unless one is being edited. "Bilgi..", "&Döviz Kartı", "Kur &Raporu",
// "Döviz B&ul"; F4 new, F2 save, F3 cancel, Ctrl+F3 delete, Esc close.

#include "accounts/forms/currency_screen.h"

class QTabWidget;

namespace ui {
class DbGrid;
}

class Td_kur_F : public accounts::CurrencyScreen {
    Q_OBJECT

public:
    struct Hooks {
        std::function<bool()> currencyCard; // Td_brm_F; true when it asks for a new rate
        std::function<void()> rateReport;   // the rate report
        std::function<bool()> finder;       // Td_bul_F; true when a currency was chosen (dvz_brm_2)
    };

    enum Page { RecordPage, AllPage };

    enum class Start { AsNeeded, NewRate, DailyRatePrompt };

    explicit Td_kur_F(core::TData& data, Hooks hooks = {}, QWidget* parent = nullptr, Start start = Start::AsNeeded);
    ~Td_kur_F() override;

    QTabWidget* pages() const { return pages_; }
    ui::DbGrid* grid() const { return grid_; }

    // "&Döviz Kartı".
    void openCurrencyCard();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    void startNewRateIfAsked();
    // A new rate once the events in hand are done (the form is shown again first).
    void startNewRateSoon();

    std::function<bool()> currencyCard_;
    Start start_;
    // The daily-rate prompt handed over by the currency card, taken at the first activation.
    bool dailyRatePrompt_;
    QTabWidget* pages_ = nullptr;
    ui::DbGrid* grid_ = nullptr;
    bool prepared_ = false;
};
