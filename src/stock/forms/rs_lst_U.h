#pragma once

// The stock list Trs_lst_F ("STOK LİSTESİ") on the report screen: the cards of Data.stok with their
// balances and prices, narrowed by the card criteria, the ranges and the quantity and expiry boxes;
// the name case tools, the purchase-price refresh and the web-shop flag over exactly the listed
// cards; its own spreadsheet forms (with or without variants, or side by side) and the print
// Tys_lst_F. Its order frame marks the current card for ordering with a quantity ("Siparişe Ekle",
// "Siparişten Çıkar"), names the ordering firm ("Firma Seç") and turns the marked cards of the list
// into a purchase invoice of that firm ("Siparişi Kaydet"), whose cards then lose their marks.

#include <functional>

#include "ui/report_screen.h"

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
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
        std::function<void()> stockCard;     // opens the stock card on the current card
        std::function<void()> barcodeList;   // the barcode list for printing many labels
        std::function<bool()> accountFinder; // true when an account was chosen (Data.cari_2)
        // The purchase screen's order of the marked cards for the firm: the saved invoice's key, or
        // -1 when none was saved.
        std::function<qint64(qint64 firm)> purchaseOrder;
    };
    Trs_lst_F(core::TData& data, Hooks hooks, QWidget* parent = nullptr);
    ~Trs_lst_F() override;

    QCheckBox* zeroCheck() const { return zero_; }
    QPushButton* cardButton() const { return card_; }

    void butongorunurlukleri();
    void stokkartini_ac();
    void changeNames(stock::NameCase mode);      // the name case tools
    void refreshPurchasePrices(bool fromLatest); // the purchase-price refresh
    void markWeb(bool hidden);                   // the web-shop flag
    void exportList();                           // "Excele Gönder"
    void printList();                            // "Yazdır"

    // The order frame.
    void markCurrentForOrder(bool marked); // "Siparişe Ekle" / "Siparişten Çıkar"
    void chooseOrderFirm();                // "Firma Seç"
    void saveOrder();                      // "Siparişi Kaydet"
    QGroupBox* orderFrame() const { return orderFrame_; }
    QDoubleSpinBox* orderQuantity() const { return orderQuantity_; }
    qint64 orderFirm() const { return orderFirm_; }

    // The bulk tools over the listed cards (rs_lst_bulk.cpp).
    void SpeedButton_toplufiyatlandirClick(); // "Toplu Fiyatlandır"
    void SpeedButton_topluislemyapClick();    // "Toplu İşlem Yap ": Ts_topf_F
    void oxButton_barkoda_aktarClick();       // "Barkoda Aktar"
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
    void buildOrderFrame();
    void showOrderState();

    core::TData& data_;
    Hooks hooks_;
    QCheckBox* zero_ = nullptr;
    QPushButton* card_ = nullptr;
    QPushButton* reprice_ = nullptr;
    QPushButton* bulk_ = nullptr;
    QPushButton* labels_ = nullptr;
    RepricingPanel* repricing_ = nullptr;
    std::function<void(class Ts_topf_F&)> bulkFormHook_;
    QGroupBox* orderFrame_ = nullptr;
    QDoubleSpinBox* orderQuantity_ = nullptr;
    QLabel* orderCount_ = nullptr;
    QLabel* orderFirmName_ = nullptr;
    qint64 orderFirm_ = 0;
};
