#pragma once

// The stock list Trs_lst_F ("STOK LİSTESİ") on the report screen: the cards of Data.stok with their
// balances and prices, narrowed by the card criteria, the ranges and the quantity and expiry boxes;
// the name case tools, the purchase-price refresh and the web-shop flag over exactly the listed
// cards; its own spreadsheet forms (with or without variants, or side by side) and the print
// Tys_lst_F.

#include <functional>

#include "ui/report_screen.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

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
        std::function<void()> stockCard;  // opens the stock card on the current card
    };
    Trs_lst_F(core::TData& data, Hooks hooks, QWidget* parent = nullptr);
    ~Trs_lst_F() override;

    QLineEdit* edit(const QString& objectName) const;
    QComboBox* combo(const QString& objectName) const;
    QCheckBox* zeroCheck() const { return zero_; }
    QPushButton* cardButton() const { return card_; }

    void butongorunurlukleri();
    void stokkartini_ac();
    void changeNames(stock::NameCase mode);       // the name case tools
    void refreshPurchasePrices(bool fromLatest);  // the purchase-price refresh
    void markWeb(bool hidden);                    // the web-shop flag
    void exportList();                            // "Excele Gönder"
    void printList();                             // "Yazdır"

private:
    void buildCriteria();
    void buildMenu();
    void fillCombos();
    void criteria(ui::CriteriaBuilder& b);
    void setRecordCheck();

    core::TData& data_;
    Hooks hooks_;
    QCheckBox* zero_ = nullptr;
    QPushButton* card_ = nullptr;
};
