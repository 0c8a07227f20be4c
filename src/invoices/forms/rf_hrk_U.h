#pragma once

// The invoice-line report Trf_hrk_F ("FATURA HAREKET RAPORU") on the report screen: the saved
// lines of every document (`f_hrkt3`) narrowed by 34 criteria (line, document, account, stock,
// variant, price and date ranges), sorted by 14 orders, with their VAT-inclusive totals per
// currency in rfh_tmp. "F&aturası" hands the line's invoice over to its side's screen and closes;
// the account card (F10), the stock card (F6) and the stock movement the line posted; the account
// (F9) and stock (F5) finders; the spreadsheet export and the print Tyf_hrk_F.

#include "invoices/forms/line_report_screen.h"

class Trf_hrk_F : public invoices::LineReportScreen {
    Q_OBJECT
public:
    Trf_hrk_F(core::TData& data, Hooks hooks, QWidget* parent = nullptr);
    ~Trf_hrk_F() override;

    void alt_toplami_hesapla() override;
    void applySubtotalLayout() override;
    void exportList();
    void printList();

private:
    void buildColumns();
    void buildCriteria();
    void fillLists();
    void criteria(ui::CriteriaBuilder& b);

    QString ownSymbol_;
};
