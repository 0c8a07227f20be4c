#pragma once

// The automatic repair (OtomatikHataDzelt1Click): the working company's buffer and report tables
// are replaced by the template's empty tables, the tables of later releases that an older company
// lacks are added from the template, and every table is opened again by its folder rule. Run at
// every pass of the start-up and chooser upgrade loops (silently, tables left open), from the menu
// and from the system information form.

#include <QString>
#include <QStringList>
#include <functional>

#include "maintenance/upgrade/upgrade_step.h"
#include "platform/app_state.h"

namespace core {
class TData;
class TData2;
} // namespace core

namespace maintenance {

// Caller flags, both cleared by the repair when it ends in any way.
// No question before and no success message after.
KV_FLAG(otomatik_duzeltme_sessiz);
// Do not close every table first.
KV_FLAG(otomatik_duzeltme_tablolari_kapatma);

inline const QString kRepairFailedText = QStringLiteral("Hata_Kodu:10; Otomatik Hata Düzeltme İşlemi Yapılamadı");

enum class RepairOutcome {
    Refused,  // the question was not answered Yes: nothing was done
    Repaired, // the tables were replaced or added and opened again
    Failed,   // the active company could not be read, or a table could not be replaced (the
              // "Hata_Kodu:10" message was shown); the tables were opened again all the same
};

struct RepairResult {
    RepairOutcome outcome = RepairOutcome::Refused;
    QStringList replacedTables;     // buffer and report tables replaced by the template's
    QStringList addedTables;        // tables of later releases added from the template
    QStringList madeIndexes;        // "table.index" of later indexes made (the stock-index step's)
    QStringList recomputedBalances; // stock and account balances that disagreed with their movements
    QString error;                  // why it failed
};

// When the repair checks every balance against its movements.
enum class BalanceCheck {
    Always,            // the repair command, the system information button
    AfterUncleanClose, // the start-up and chooser loops: only when the company's last program
                       // ended without closing it (maintenance/repair/company_session.h)
};

struct RepairServices {
    // Opens the company settings in their first-setup mode (isyeri_ayarlari_zorunlu is set around
    // the call); run when the own-currency symbol or its small symbol is empty.
    std::function<void()> openCompanySettings;
    BalanceCheck balanceCheck = BalanceCheck::Always;
};

// After the tables are open again, the balances of a real company are checked against their
// movements (always, or after an unclean close only, as `balanceCheck` says): every stock
// variant's balance row, every card's totals and every account balance row that disagrees is
// recomputed from its movements (one transaction per subsystem), and a report ("Bilgi") names
// them, also in silent mode.
//
// Uses the folders of this run (core::programFolders()). Raises db::Abort after its message when
// the template folder or the company folder is missing, and lets the error of the final opening of
// all tables through (a missing field names the dataset and the field).
RepairResult OtomatikHataDzelt(core::TData& data, core::TData2& data2, const RepairServices& services = {});

// Makes this repair the one the start-up runs (core::setStartupRepair): the request's flags set,
// then OtomatikHataDzelt on the program's data modules.
void installStartupRepair();

// The file groups of later tables: when the company folder is a real one (it has cari, stok and
// fatura) and lacks the first table of a group, the group's missing tables are added, in order.
struct TableGroup {
    QString test;
    QStringList tables;
};
const std::vector<TableGroup>& laterTableGroups();

} // namespace maintenance
