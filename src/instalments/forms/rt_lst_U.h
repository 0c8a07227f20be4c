#pragma once

// The instalment list Trt_lst_F ("TAKSİT LİSTESİ") on the report screen: the plans of `taksit`,
// one line each, narrowed by 19 criteria, sorted by 11 orders, with their totals per currency in
// tl_tmp (the sale side and the purchase side apart, and what remains of each). "T&aksit" hands the
// plan over to its side's instalment screen; the account and guarantor cards; the spreadsheet
// export and the print Tyt_lst_F. Opened with a plan handed over (`planToStandOn`, the instalment
// screen's "Taksit &Listesi"), the list stands on it, also with the "open empty" setting.

#include <functional>

#include "instalments/forms/instalment_report.h"

namespace report {
class Report;
}

namespace instalments {

class Trt_lst_F : public InstalmentReport {
    Q_OBJECT
public:
    Trt_lst_F(core::TData& data, Hooks hooks, QWidget* parent = nullptr, double planToStandOn = 0);

    void alttoplamihesapla(); // the subtotals
    void exportList();
    void printList();
    // Builds the print layout of the list as it stands and hands its report to `out` (the preview,
    // or a file).
    void printTo(const std::function<void(report::Report&)>& out);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool locatedAtShow_ = false;
};

} // namespace instalments
