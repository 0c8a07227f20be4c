#pragma once

// The printed form of a report screen's list, in the common layout of the report screens:
//   title band     the report's title, the company line, "Tarih :" with the date and "Saat :" with
//                  the time
//   column header  the columns' captions with a line under them
//   detail         one row per listed record (the view as filtered and sorted); a value wider than
//                  its column is wrapped onto more lines and the row grows, never overlapping
//   summary        optional: per block of totals its heading line (when it has one), the columns'
//                  captions, then one row per subtotal row, each line 30 design pixels under the last
//   page footer    the page number with "Sayfa", only when the report has more than one page, and
//                  the program label at the right
// Margins (mm) come from the program settings. The report is built fresh for every print.

#include <QString>
#include <QStringList>
#include <vector>

#include "report/elements.h"
#include "report/fonts.h"
#include "report/page_setup.h"

namespace db {
class Table;
}

namespace report {
class Report;
class RowSource;
} // namespace report

namespace ui {

struct PrintColumn {
    QString caption;
    QString field;
    double leftMm = 0;
    double widthMm = 20;
    report::Alignment alignment = report::Alignment::Left;
    // A field whose text is printed on a row where `field` is blank (a name column gives the trade
    // title of an account that has only a title).
    QString fallbackField = QString();
};

struct PrintFrame {
    QString title;
    double titlePoints = 12;
    QString companyLine;  // empty: no line
    QString programLabel; // the footer's program label
    double leftMarginMm = 10;
    double topMarginMm = 10;
    double headerPoints = 10;
    double detailPoints = 8;
    double detailHeightMm = 4.5;
};

// The fonts of the list prints: Times New Roman of the given size.
report::FontSpec printFont(double points, bool bold = false);

// The program label of the print footers: "VORKANTIS - " + the program's name + five blanks.
QString programPrintLabel(const QString& programName);

// Lays out the bands above on the report; `rows` feeds the detail band. Columns with a fallback
// field choose their field per row in the detail band's beforePrint (a caller that sets its own
// hook there calls the one it found first).
void addListBands(report::Report& report, const PrintFrame& frame, const std::vector<PrintColumn>& columns,
                  report::RowSource& rows);

// One block of the summary: a heading line of its own (none when empty, e.g. "# LİSTE #"), its
// columns with their captions, and one row of texts per total row.
struct SummaryBlock {
    QString heading;
    std::vector<PrintColumn> columns;
    std::vector<QStringList> rows;
};

// The summary band: the blocks one under the other, every line 30 design pixels under the last: the
// heading, the captions of the columns (so that every figure stands under its name), then the rows,
// each text under its column (Times New Roman 8 bold). Blocks without rows are left out; nothing
// when none has rows.
void addSummaryBlocks(report::Report& report, const std::vector<SummaryBlock>& blocks);

// The summary of one block without a heading: the captions at the top, then one row of texts per
// subtotal row at k × 30 design pixels (k from 1).
void addSummaryRows(report::Report& report, const std::vector<PrintColumn>& columns,
                    const std::vector<QStringList>& rows);

// The texts of those rows as a subtotal table holds them: per row of `totals`, the display text of
// each column's field, in the columns' order (no rows while the table is closed).
std::vector<QStringList> summaryTexts(db::Table& totals, const std::vector<PrintColumn>& columns);

} // namespace ui
