#pragma once

// The rate form Td_kur_F ("DÖVİZ KURU KAYDI") on Data.dvz_dty, the rates of the current currency:
// the page "Kur &Kaydı" (date, time, buying and selling rate, description; the currency read-only)
// and the page "&Tüm Kurları" with all the currency's rates. It starts a new rate when the currency
// has none or when asked (yeni_kur_girisi_istegi). "Bilgi..", "&Döviz Kartı", "Kur &Raporu",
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
        std::function<void()> currencyCard; // Td_brm_F
        std::function<void()> rateReport;   // the rate report
        std::function<void()> finder;       // Td_bul_F (sets doviz_secildi)
    };

    enum Page { RecordPage, AllPage };

    explicit Td_kur_F(core::TData& data, Hooks hooks = {}, QWidget* parent = nullptr);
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

    std::function<void()> currencyCard_;
    QTabWidget* pages_ = nullptr;
    ui::DbGrid* grid_ = nullptr;
    bool prepared_ = false;
};
