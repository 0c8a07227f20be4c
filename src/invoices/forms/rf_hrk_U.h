#pragma once

// The invoice-line report Trf_hrk_F ("FATURA HAREKET RAPORU") on the report screen: the saved
// lines of every document (`f_hrkt3`) narrowed by 34 criteria (line, document, account, stock,
// variant, price and date ranges), sorted by 14 orders, with their VAT-inclusive totals per
// currency in rfh_tmp. "F&aturası" hands the line's invoice over to its side's screen and closes;
// the account card (F10), the stock card (F6) and the stock movement the line posted; the account
// (F9) and stock (F5) finders; the spreadsheet export and the print Tyf_hrk_F.

#include <functional>

#include "invoices/forms/line_report_commands.h"
#include "ui/report_screen.h"

class QPushButton;

namespace core {
class TData;
}

class Trf_hrk_F : public ui::ReportScreen {
    Q_OBJECT
public:
    using Hooks = invoices::LineReportHooks;

    Trf_hrk_F(core::TData& data, Hooks hooks, QWidget* parent = nullptr);
    ~Trf_hrk_F() override;

    QPushButton* invoiceButton() const { return buttons_.invoice; }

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
    invoices::LineReportButtons buttons_;
};
