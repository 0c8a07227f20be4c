#pragma once

// The invoice list Trf_lst_F ("FATURA LİSTESİ") on the report screen: the saved headers of every
// kind in `fatura`, narrowed by 31 criteria, sorted by 14 orders, with their totals per currency
// in rf_tmp (as recorded, or in the own currency). "F&atura" hands the current invoice over to its
// side's invoice screen (handOff(), the screen's result) and closes; "&Cari Kartı" opens the
// invoice's account card; the spreadsheet export and the print Tyf_lst_F. Given an invoice to stand
// on (an invoice screen's "Fat. &Listesi"), the list shows filled, also with the "open empty"
// setting, and stands on it.

#include <functional>

#include "core/startup/hand_off.h"
#include "ui/report_screen.h"

class QPushButton;

namespace core {
class TData;
}

class Trf_lst_F : public ui::ReportScreen {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> accountCard;   // the account card on the current Data.cari row
        std::function<bool()> accountFinder; // true when an account was chosen (Data.cari_2)
    };

    Trf_lst_F(core::TData& data, Hooks hooks, QWidget* parent = nullptr, double invoiceToShow = 0);
    ~Trf_lst_F() override;

    QPushButton* invoiceButton() const { return invoice_; }
    QPushButton* accountButton() const { return account_; }

    void alt_toplami_hesapla(); // the subtotals
    void faturasini_ac();       // "F&atura"
    // The list's result: the invoice screen to open next with the invoice (None when nothing was
    // handed over).
    const core::HandOff<core::InvoiceHandOff>& handOff() const { return handOff_; }
    void cari_kartini_ac();     // "&Cari Kartı"
    void cari_bul();            // ".." of "Cari Auto.No"
    void applySubtotalLayout(); // the subtotal grid's widths by mode and option
    void exportList();
    void printList();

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
    double invoiceToShow_ = 0;
    core::HandOff<core::InvoiceHandOff> handOff_;
    bool locatedAtShow_ = false;
    QPushButton* invoice_ = nullptr;
    QPushButton* account_ = nullptr;
};
