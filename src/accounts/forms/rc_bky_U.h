#pragma once

// The balances list Trc_bky_F ("BAKİYELER LİSTESİ") on the report screen: the account cards
// (`cari`) narrowed by card criteria, by balance state ("BORÇLULAR", "ALACAKLILAR", "SIFIR
// BAKİYE") and by dormancy (days since the last movement of a side), each with its own-currency
// balance and, on request, the balance of one chosen currency; the totals of debit and credit
// balances per currency ("LİSTE   ALT TOPLAMI", `cb_tmp`); the account card, the balance card, the
// small-balance reset behind the administrator check, the spreadsheet export and the print
// Tyc_bky_F, and the statements of every listed account printed in one run ("Seri Cari Extresi").
// The rules are accounts/balances_list.h.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "accounts/balances_list.h"
#include "ui/report_screen.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QPushButton;
class QRadioButton;

namespace core {
class TData;
}

class Trc_bky_F : public ui::ReportScreen {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> accountCard;          // the account card on the current Data.cari
        std::function<void()> balanceCard;          // the balance card on the current Data.cari
        std::function<bool()> finder;               // the account finder; true when confirmed (Data.cari_2)
        std::function<bool()> administratorCheck;   // the administrator's password; true when accepted
        std::function<void(bool serial)> statement; // the statement screen (serial: one per listed account)
    };
    Trc_bky_F(core::TData& data, Hooks hooks, QWidget* parent = nullptr);
    ~Trc_bky_F() override;

    QCheckBox* blackListBox() const { return noBlackList_; }
    QComboBox* currencyCombo() const { return currency_; }
    QPushButton* resetButton() const { return reset_; }
    QFrame* resetPanel() const { return resetPanel_; }
    QPushButton* cardButton() const { return card_; }
    QPushButton* balanceCardButton() const { return balanceCard_; }
    QPushButton* serialStatementButton() const { return serialStatement_; }

    void openAccount();           // "&Cari Kartını Aç"
    void openBalanceCard();       // " &Bky.Kartını Aç "
    void openSerialStatement();   // "Seri Cari Extresi": the statement of every listed account
    void openReset();             // "Bakiye Sıfırla": the panel, behind the administrator check
    void confirmReset();          // "&TAMAM" of the panel
    void refreshListedBalances(); // "Görüntülenen Kayıtlarda Bakiyeleri Güncelle"
    void chooseCurrency();        // the chosen currency's columns
    void exportList();
    // The spreadsheet's columns: the list's first five shown, then "BORCU (sym)" / "ALACAGI (sym)"
    // per currency with the listed accounts' balances.
    std::vector<ui::GridColumn> sheetColumns(std::shared_ptr<const accounts::ListedBalances> balances);
    void printList();

private:
    void buildCriteria();
    void buildResetPanel();
    void criteria(ui::CriteriaBuilder& b) const;
    void prepareChecks();
    void computeTotals();
    bool loginAtStart() const;
    void askRelist();

    core::TData& data_;
    Hooks hooks_;
    accounts::BalancesListCheck check_;
    QCheckBox* noBlackList_ = nullptr;
    QComboBox* currency_ = nullptr;
    QPushButton* card_ = nullptr;
    QPushButton* balanceCard_ = nullptr;
    QPushButton* reset_ = nullptr;
    QPushButton* serialStatement_ = nullptr;
    QFrame* resetPanel_ = nullptr;
};
