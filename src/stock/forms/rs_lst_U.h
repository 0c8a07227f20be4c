#pragma once

// The stock list Trs_lst_F ("STOK LİSTESİ") on the report screen: the cards of Data.stok with their
// balances and prices, narrowed by the card criteria, the ranges and the quantity and expiry boxes;
// the name case tools, the purchase-price refresh and the web-shop flag over exactly the listed
// cards; its own spreadsheet forms (with or without variants, or side by side) and the print
// Tys_lst_F.

#include <functional>

#include "ui/report_screen.h"

class QCheckBox;
class QPushButton;
class RepricingPanel;

namespace core {
class TData;
}
namespace stock {
enum class NameCase;
}

class Trs_lst_F : public ui::ReportScreen {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> stockCard;    // opens the stock card on the current card
        std::function<void()> barcodeList;  // the barcode list for printing many labels
    };
    Trs_lst_F(core::TData& data, Hooks hooks, QWidget* parent = nullptr);
    ~Trs_lst_F() override;

    QCheckBox* zeroCheck() const { return zero_; }
    QPushButton* cardButton() const { return card_; }

    void butongorunurlukleri();
    void stokkartini_ac();
    void changeNames(stock::NameCase mode);       // the name case tools
    void refreshPurchasePrices(bool fromLatest);  // the purchase-price refresh
    void markWeb(bool hidden);                    // the web-shop flag
    void exportList();                            // "Excele Gönder"
    void printList();                             // "Yazdır"

    // The bulk tools over the listed cards (rs_lst_bulk.cpp).
    void SpeedButton_toplufiyatlandirClick();  // "Toplu Fiyatlandır"
    void SpeedButton_topluislemyapClick();     // "Toplu İşlem Yap ": Ts_topf_F
    void oxButton_barkoda_aktarClick();        // "Barkoda Aktar"
    RepricingPanel* repricingPanel() const { return repricing_; }
    QPushButton* repriceButton() const { return reprice_; }
    QPushButton* bulkButton() const { return bulk_; }
    QPushButton* labelsButton() const { return labels_; }
    // Runs with the bulk overwrite form while it shows (tests drive it through this).
    void setBulkFormHook(std::function<void(class Ts_topf_F&)> hook) { bulkFormHook_ = std::move(hook); }

private:
    void buildCriteria();
    void buildMenu();
    void fillCombos();
    void criteria(ui::CriteriaBuilder& b);
    void setRecordCheck();
    void buildBulkTools();
    void bulkButtonStates(bool hasRows);
    void bulkFilterRun();

    core::TData& data_;
    Hooks hooks_;
    QCheckBox* zero_ = nullptr;
    QPushButton* card_ = nullptr;
    QPushButton* reprice_ = nullptr;
    QPushButton* bulk_ = nullptr;
    QPushButton* labels_ = nullptr;
    RepricingPanel* repricing_ = nullptr;
    std::function<void(class Ts_topf_F&)> bulkFormHook_;
};
