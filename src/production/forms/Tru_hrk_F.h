#pragma once

// The production inputs report Tru_hrk_F ("ÜRETİM GİRDİLERİ RAPORU") on the report screen: the
// consumed-part rows of productions (`u_hrkt3`) with the copies of their production's header,
// narrowed by part, stock, variant, production, price and date criteria, with their VAT-inclusive
// subtotals per currency (or in the own currency) in ruh_tmp. "Üretim Kartı" hands the row's
// production over to the production screen as the report's result (handOff(): Production,
// ProductionSplit for a split, with its URNO) and closes; the stock card (F6) of the consumed stock and the
// stock movement the row posted ("S.&Hareket"); the stock finders of the produced (F9) and the
// consumed stock (F5); the spreadsheet export.

#include <functional>

#include "core/startup/hand_off.h"
#include "ui/report_screen.h"

class QCheckBox;
class QPushButton;

namespace core {
class TData;
}

class Tru_hrk_F : public ui::ReportScreen {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> stockCard;    // the stock card on the current Data.stok row
        std::function<void()> movementForm; // the movement form on the current Data.s_hrkt row
        std::function<bool()> stockFinder;  // true when a stock was chosen (Data.stok_2)
    };

    Tru_hrk_F(core::TData& data, Hooks hooks, QWidget* parent = nullptr);
    ~Tru_hrk_F() override;

    QPushButton* productionButton() const { return production_; }
    QPushButton* stockButton() const { return stock_; }
    QPushButton* movementButton() const { return movement_; }
    QCheckBox* hideOrdersBox() const { return hideOrders_; }

    void uretimini_ac();    // "Üretim Kartı"
    void stok_kartini_ac(); // "St&ok Kartı"
    void hareketini_ac();   // "S.&Hareket"
    void alt_toplami_hesapla();
    void applySubtotalLayout();
    void exportList();
    // The screen's result: the production screen to open next with the production handed over
    // (None when nothing was handed over).
    const core::HandOff<core::ProductionHandOff>& handOff() const { return handOff_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildColumns();
    void buildCriteria();
    void fillLists();
    void criteria(ui::CriteriaBuilder& b);

    core::TData& data_;
    Hooks hooks_;
    QString ownSymbol_;
    bool laidOut_ = false;
    QPushButton* production_ = nullptr;
    core::HandOff<core::ProductionHandOff> handOff_;
    QPushButton* stock_ = nullptr;
    QPushButton* movement_ = nullptr;
    QCheckBox* hideOrders_ = nullptr;
};
