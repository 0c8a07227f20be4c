#pragma once

// The account movement report Trc_hrk_F ("CARİ HAREKET RAPORU") on the report screen: the
// movements of `c_hrkt_2` narrowed by the account, movement and document criteria and the date,
// time, due-date and amount ranges, with the totals per currency in `ch_tmp` (as recorded or in
// own currency), the account card and the movement form of a row, the export and the prints
// Tyc_hrkt_F / Tyc_eht_F. In old-movement mode ("Cari Eski Hareketleri") it lists the movements of
// one account, whose number stays when "TÜMÜ" clears the rest.

#include <functional>

#include "ui/report_screen.h"

class QPushButton;

namespace core {
class TData;
}

class Trc_hrk_F : public ui::ReportScreen {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> accountCard;  // the account card on the current Data.cari
        std::function<void()> movementForm; // the movement form on the current Data.c_hrkt
        std::function<bool()> finder;       // the account finder; true when an account was confirmed
    };
    // `oldMovementsOf` > 0: old-movement mode on that account.
    Trc_hrk_F(core::TData& data, Hooks hooks, double oldMovementsOf = 0, QWidget* parent = nullptr);
    ~Trc_hrk_F() override;

    QPushButton* accountButton() const { return account_; }
    QPushButton* movementButton() const { return movement_; }
    bool oldMovementMode() const { return oldAccount_ > 0; }

    void alt_toplami_hesapla(); // the totals per currency into ch_tmp
    void openAccountCard();     // "&Cari Kartını Aç"
    void openMovement();        // "&Hrkt.Kartını Aç"
    void pickAccountCode();     // the ".." of "Cari Kodu"
    void pickAccountNumber();   // the ".." of "Auto.Cari No" (F9)
    void exportList();          // "Excele Gönder"
    void printList();           // "Yazdır"

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildCriteria();
    void criteria(ui::CriteriaBuilder& b);
    void fillCombos();
    bool locateRowAccount();
    void askToRefresh();

    core::TData& data_;
    Hooks hooks_;
    double oldAccount_ = 0;
    QPushButton* account_ = nullptr;
    QPushButton* movement_ = nullptr;
    bool listedOnce_ = false;
};
