#pragma once

// What each upgrade step does, as data: the schema and data changes in the order of its statements,
// the folder each works on, and the frame around them (tables closed first and reopened after,
// notices). runUpgradeStep carries a plan out; tests build old folders from it.

#include <QString>
#include <QStringList>
#include <vector>

#include "maintenance/upgrade/column_sets.h"
#include "maintenance/upgrade/upgrade_step.h"
#include "ui/messages.h"

namespace maintenance::upgrade {

enum class Target { Company, DataRoot, Template };

struct Action {
    enum class Kind {
        AddColumns,      // table, columns
        DropColumn,      // table, column (only a column the current table no longer has)
        Widen,           // table, column to width
        RebuildIndex,    // table, index
        WriteStateWords, // table (fatura or uretim): the state words and their codes
        FillStateCodes,  // table (lines) takes HESAP_PRM from headerTable through linkColumn = headerKey
    };
    Kind kind = Kind::AddColumns;
    Target target = Target::Company;
    QString table;
    ColumnSet columns;
    QString column;
    int width = 0;
    QString index;
    QString headerTable, linkColumn, headerKey;
    bool bufferTable = false; // left alone while tampon_tablolar_yenilendi is set
};

struct Plan {
    std::vector<Action> actions;
    QStringList dataSetsToClose; // closed first (and left closed) by the simple steps
    bool closeAllFirst = false;
    bool reopenAllAfter = false;
    std::optional<ui::Message> noticeBefore;
    std::optional<ui::Message> noticeAfter;
};

Plan upgradePlan(UpgradeStep step);

// The index actions of the stock-index step: the indexes later releases added to the movement,
// invoice-line and instalment tables (the automatic repair tests them on every run).
std::vector<Action> stockIndexActions();

} // namespace maintenance::upgrade
