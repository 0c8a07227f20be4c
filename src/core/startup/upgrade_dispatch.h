#pragma once

// Which upgrade step an opening error calls for. The start-up upgrade loop, the company chooser's
// loop and the application-wide exception handler read the same rows: a missing field of an older
// folder (the whole error text "<dataset>: Field '<FIELD>' not found", letter case aside) or an
// index error about the name indexes of the code tables.

#include <QString>
#include <optional>
#include <vector>

#include "core/startup/upgrade_steps.h"
#include "ui/messages.h"

namespace core {

struct UpgradeDispatchRow {
    int number = 0;  // 1..19
    QString dataSet; // the view the opening names: "c_hrkt", "ur_plan"
    QString field;   // the missing field; empty for the index row
    UpgradeStep step = UpgradeStep::CHrkt305;
    bool closesEverything = false; // the step closes every table itself; no view is made inactive
    std::optional<ui::Message> noticeBefore;
    std::optional<ui::Message> noticeAfter;
    int startupLimit = 9; // pass from which start-up shows the code
    int chooserLimit = 9; // the same in the company chooser (which runs at most 6 passes)
    int startupCode = 0;  // "HATA KODU:" + code
    int chooserCode = 0;  // 0: the chooser shows none
};

// Rows 1 to 19 in their order; the first matching row wins.
const std::vector<UpgradeDispatchRow>& upgradeDispatchRows();

// "c_hrkt: Field 'CEKSENETNO' not found"; empty for the index row.
QString missingFieldText(const UpgradeDispatchRow& row);

// The row an error text calls for; nullptr when none.
const UpgradeDispatchRow* matchUpgradeRow(const QString& errorText);

// "HATA KODU:6543 - Güncellemeye devam etmek için; PROGRAMI KAPATIP AÇINIZ.."
QString upgradeCodeText(int code);

} // namespace core
