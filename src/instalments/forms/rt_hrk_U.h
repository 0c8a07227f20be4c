#pragma once

// The instalment movement report Trt_hrk_F ("TAKSİT HAREKET RAPORU") on the report screen: the
// instalment rows of every plan in `t_hrkt3` (payment rows never), narrowed by 19 criteria with the
// payment-state groups, sorted by 12 orders, with their totals per currency in rt_hrkt. "T&aksit"
// hands the row's plan over to its side's instalment screen; the account and guarantor cards; the
// spreadsheet export and the print Tyt_hrk_F.
//
// Opened as "Ödenmeyenler Listesi" (Listing::Unpaid): at every activation of the screen
// "Ödeme Durumu" becomes "Eksik Ödemeler ve Ödenmeyenler", the upper "Taksit Tarihi Aralığı" date
// today, and the list is filtered again; other criteria keep what the user typed.

#include <functional>

#include "instalments/forms/instalment_report.h"

namespace report {
class Report;
}

namespace instalments {

class Trt_hrk_F : public InstalmentReport {
    Q_OBJECT
public:
    // All: the instalment movement report; Unpaid: opened as "Ödenmeyenler Listesi" (the preset
    // below), until the screen hides.
    enum class Listing { All, Unpaid };
    Trt_hrk_F(core::TData& data, Hooks hooks, QWidget* parent = nullptr, Listing listing = Listing::All);
    // The unpaid preset is still asked for (it ends when the screen hides).
    bool unpaidList() const { return unpaid_; }

    void alttoplamihesapla(); // the subtotals
    void exportList();
    void printList();
    // Builds the print layout of the list as it stands and hands its report to `out` (the preview,
    // or a file).
    void printTo(const std::function<void(report::Report&)>& out);
    // The unpaid preset, when asked for (run at every activation).
    void applyUnpaidPreset();
    QString heading() const;

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool unpaid_ = false;
    bool presetRunning_ = false;
    // The preset's filter was refused (too many criteria): the activation that follows the
    // refusal's message does not run it again.
    bool skipNextActivation_ = false;
};

} // namespace instalments
