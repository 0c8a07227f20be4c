#pragma once

// The invoice-line report Trf_hrk_F ("FATURA HAREKET RAPORU") on the report screen: the saved
// lines of every document (`f_hrkt3`) narrowed by 34 criteria (line, document, account, stock,
// variant, price and date ranges), sorted by 14 orders, with their VAT-inclusive totals per
// currency in rfh_tmp. "F&aturası" hands the line's invoice over to its side's screen and closes;
// the account card (F10), the stock card (F6) and the stock movement the line posted; the account
// (F9) and stock (F5) finders; the spreadsheet export and the print Tyf_hrk_F.

#include <functional>

#include "ui/report_screen.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace core {
class TData;
}

class Trf_hrk_F : public ui::ReportScreen {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> accountCard;    // the account card on the current Data.cari row
        std::function<void()> stockCard;      // the stock card on the current Data.stok row
        std::function<void()> movementForm;   // the movement form on the current Data.s_hrkt row
        std::function<bool()> accountFinder;  // true when an account was chosen (Data.cari_2)
        std::function<bool()> stockFinder;    // true when a stock was chosen (Data.stok_2)
    };

    Trf_hrk_F(core::TData& data, Hooks hooks, QWidget* parent = nullptr);
    ~Trf_hrk_F() override;

    QLineEdit* edit(const QString& objectName) const;
    QComboBox* combo(const QString& objectName) const;
    QPushButton* invoiceButton() const { return invoice_; }

    void alt_toplami_hesapla();
    void faturasini_ac();       // "F&aturası"
    void cari_kartini_ac();     // "&Cari Kartı"
    void stok_kartini_ac();     // "St&ok Kartı"
    void hrkt_kartini_ac();     // "S.&Hareket"
    void cari_bul();
    void stok_bul();
    void applySubtotalLayout();
    void exportList();
    void printList();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildColumns();
    void buildCriteria();
    void fillLists();
    void criteria(ui::CriteriaBuilder& b);

    core::TData& data_;
    Hooks hooks_;
    QString ownSymbol_;
    QPushButton* invoice_ = nullptr;
    QPushButton* account_ = nullptr;
    QPushButton* stock_ = nullptr;
    QPushButton* movement_ = nullptr;
};
