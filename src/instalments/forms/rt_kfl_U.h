#pragma once

// The guarantor report Trt_kfl_F ("KEFİL RAPORU") on the report screen: the plans of the second
// plan view `taksit_2` (so the instalment screens' and the instalment list's plans keep their
// filter, order and position) with the customer and the guarantor side by side, narrowed by 20
// criteria — a customer's or a guarantor's name picked with ".." as "ADI SOYADI" — and sorted by
// the instalment list's 11 orders; no subtotals. "T&aksit" hands the plan over to its side's
// instalment screen; the account and guarantor cards; the spreadsheet export; the print is this
// list as shown (its filter and order). Given a plan (`planToStandOn`), it stands on it once shown,
// as the instalment list does.

#include <functional>

#include "instalments/forms/instalment_report.h"

namespace report {
class Report;
}

namespace instalments {

class Trt_kfl_F : public InstalmentReport {
    Q_OBJECT
public:
    Trt_kfl_F(core::TData& data, Hooks hooks, QWidget* parent = nullptr, double planToStandOn = 0);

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
