#pragma once

// The profit and loss report Tr_karzarar_F ("KAR - ZARAR RAPORU  ( BETA )") on the report screen:
// the saved lines of every document (`f_hrkt6`, opened for the report's life) with each sales
// line's profit against the purchase price its stock card holds now (the calculated fields, filled
// by invoices::ProfitCalculator while the report is shown), narrowed by 28 criteria (sales lines
// when listed with TÜMÜ), sorted by 14 orders, with the cost, the sale value and the profit or loss
// per profit currency in rfh_tmp ("KAR", "ZARAR", "SIFIR"). The line's invoice is handed over to
// its side's screen; the account card (F10), the stock card (F6) and the stock movement of the line
// each check the right of the screen they open; the account (F9) and stock (F5) finders; the
// spreadsheet export and the print Tyf_karzarar_F.

#include <functional>
#include <memory>

#include "invoices/forms/line_report_commands.h"
#include "ui/report_screen.h"

class QPushButton;

namespace core {
class TData;
}

namespace invoices {
class ProfitCalculator;
}

class Tr_karzarar_F : public ui::ReportScreen {
    Q_OBJECT
public:
    using Hooks = invoices::LineReportHooks;

    Tr_karzarar_F(core::TData& data, Hooks hooks, QWidget* parent = nullptr);
    ~Tr_karzarar_F() override;

    QPushButton* invoiceButton() const { return buttons_.invoice; }
    QPushButton* accountButton() const { return buttons_.account; }
    QPushButton* stockButton() const { return buttons_.stock; }
    QPushButton* movementButton() const { return buttons_.movement; }

    void alt_toplami_hesapla();
    void faturasini_ac();     // "F&aturası"
    void cari_kartini_ac();   // "&Cari Kartı"
    void stok_kartini_ac();   // "St&ok Kartı"
    void hrkt_kartini_ac();   // "S.&Hareket"
    void cari_bul();
    void stok_bul();
    void bilgi();             // "Bilgi.."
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
    std::unique_ptr<invoices::ProfitCalculator> calculator_;
    QString vatSuffix_;
    bool openedView_ = false;
    invoices::LineReportButtons buttons_;
};
