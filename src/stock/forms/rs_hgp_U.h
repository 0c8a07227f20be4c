#pragma once

// The grouped stock movement report Trs_hgp_F ("STOK HAREKET GRUP RAPORU"), opened from the stock
// movement report: the movements it lists summed per currency and stock group (Tag 1) or per
// currency and stock (Tag 2) into sg_hrkt, regrouped at every activation and by the pop-up
// commands; quantities, second-unit sums and unit prices can be typed into; subtotals of the
// movements only when a subtotal radio is clicked; the supplier of a purchase invoice through the
// account finder (F9); print Tys_hgp_F.
//
// "Faturaya Kaydet" hands the rows per stock to the purchase invoice screen; it is offered only
// when the program has that screen (Hooks::purchaseInvoice) and only while grouping per stock.

#include <functional>

#include "ui/report_screen.h"

class QLabel;
class QPushButton;

namespace core {
class TData;
}

class Trs_hgp_F : public ui::ReportScreen {
    Q_OBJECT
public:
    struct Hooks {
        std::function<bool()> accountFinder; // true when an account was chosen (Data.cari_2)
        // Makes a purchase invoice of the account `supplier` from the rows of sg_hrkt; its key,
        // or -1 when none was saved. Empty: the program has no purchase invoice screen yet.
        std::function<qint64(qint64 supplier)> purchaseInvoice;
    };

    // Interactive: the user works the grouped rows; BulkPurchase: opened by the movement report's
    // bulk command, the screen saves this account's purchase document at once and closes.
    enum class Run { Interactive, BulkPurchase };
    Trs_hgp_F(core::TData& data, int tag, Hooks hooks, Run run = Run::Interactive, QWidget* parent = nullptr);
    ~Trs_hgp_F() override;

    int grouping() const { return tag_; }
    QPushButton* invoiceButton() const { return invoice_; }
    QLabel* supplierLabel(int i) const { return supplier_[i]; }

    void gruplandir();          // the grouping
    void setGrouping(int tag);  // the pop-up commands
    void alt_toplami_hesapla(); // on a subtotal radio
    void findSupplier();        // "(F9)"
    void faturaya_kaydet();     // "Faturaya Kaydet"
    // The key of the purchase invoice the last "Faturaya Kaydet" saved (-1: none).
    qint64 savedInvoice() const { return savedInvoice_; }
    // The supplier the purchase document is for (-1: none yet): the movement report's account
    // criterion, or the account chosen with "Firma Seç".
    qint64 supplier() const { return supplierNo_; }
    void setSupplier(qint64 account) { supplierNo_ = account; }
    void exportList();
    void printList();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void fillSupplier();

    core::TData& data_;
    int tag_;
    Hooks hooks_;
    bool activatedAtShow_ = false;
    bool bulkPurchase_ = false;
    qint64 savedInvoice_ = -1;
    qint64 supplierNo_ = -1;
    QPushButton* invoice_ = nullptr;
    QLabel* supplier_[3] = {};
};
