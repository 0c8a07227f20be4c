#pragma once

// The profit and loss report Tr_karzarar_F ("KAR - ZARAR RAPORU  ( BETA )") on the report screen:
// the saved lines of every document (`f_hrkt6`, opened for the report's life) with each sales
// line's profit against the purchase price its stock card holds now (the calculated fields, filled
// by invoices::ProfitCalculator while the report is shown), narrowed by 28 criteria (sales lines
// when listed with TÜMÜ), sorted by 14 orders, with the cost, the sale value and the profit or loss
// per profit currency in rfh_tmp ("KAR", "ZARAR", "SIFIR"). The line's invoice is handed over to
// its side's screen; the account card (F10), the stock card (F6) and the stock movement of the line
// each check the right of the screen they open; the account (F9) and stock (F5) finders; the
// spreadsheet export. The report has no print layout: its "Yazdır" has no action.

#include <memory>

#include "invoices/forms/line_report_screen.h"

namespace invoices {
class ProfitCalculator;
}

class Tr_karzarar_F : public invoices::LineReportScreen {
    Q_OBJECT
public:
    Tr_karzarar_F(core::TData& data, Hooks hooks, QWidget* parent = nullptr);
    ~Tr_karzarar_F() override;

    void alt_toplami_hesapla() override;
    void bilgi(); // "Bilgi.."
    void applySubtotalLayout() override;
    void exportList();

protected:
    void showEvent(QShowEvent* event) override;
    void stockCardClosed() override;

private:
    void buildColumns();
    void buildCriteria();
    void fillLists();
    void criteria(ui::CriteriaBuilder& b);

    std::unique_ptr<invoices::ProfitCalculator> calculator_;
    QString vatSuffix_;
};
