#pragma once

// The spreadsheet of a report screen's list, in the common form of the report screens:
//   A1:G2 merged, the title (bold, 14 pt, the export blue); K2:N2 merged, the decimal note (8 pt);
//   row 3 the column titles (bold, blue, thin border, the light turquoise fill in rows 1 to 3 of each
//   column, height 28.571428571428573 pt, aligned as the column); data from row 4, one row per listed
//   record in the view's order: a Boolean as its display words ("Evet" / "Hayır" when it has none,
//   "@"), an amount (a float field) as its value with the amount format (without one, the field's
//   display format), a whole-number field (record numbers) as its text ("@"), a date or time as a date value with
//   the field's display format, any other field as its text ("@"); then, when given, one blank row, the subtotal
//   titles (bold, light yellow fill, border) and one bold row per subtotal row; columns of A1:Z100
//   fitted. A list longer than the sheet is refused with a clear message before anything is read.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "platform/sheet.h"
#include "platform/xlsx_writer.h"
#include "ui/grid_column.h"

namespace db {
class Field;
class Table;
} // namespace db

namespace ui {

struct ListSheetOptions {
    QString title;
    int titleFontSize = 14;                 // points of the title in A1
    std::optional<QString> decimalNote;     // the K2:N2 text; nullopt leaves it out
    QString numberFormat;                   // xlsx code for numbers; empty: "@"
    bool allText = false;                   // every data cell "@" (numbers still as values)
    bool hiddenColumnsToo = false;          // the hidden grid columns as well
    int headerRow = 3;                      // the row of the list's column titles
    int blankRowsAfterHeader = 0;           // empty rows between the titles and the first data row
    platform::Range titleRange{1, 1, 2, 7}; // the merged cells of the title
};

// The row after the list's last data row, for blocks written below the list.
int rowAfterList(const ListSheetOptions& options, db::Table& rows);

// The title row of a block of the sheet (bold, the export blue, thin border, the fill, aligned as
// the column; the list's header height): each title in its sheet column, the given ones only.
void writeTitleRow(platform::Sheet& sheet, int row, const std::vector<std::pair<int, QString>>& titles,
                   const QColor& fill, const std::vector<platform::HorizontalAlignment>& alignments = {});
// The fill of the subtotal caption row (palette index 36, light yellow).
QColor subtotalCaptionFill();
// A colour of the spreadsheet's palette by its index.
QColor paletteColor(int index);
// A block of a total table: its column titles in `captionRow` (as the subtotal titles, with the
// given fill), then one bold row per listed row. Returns the row after the last one written.
int writeTotalsBlock(platform::Sheet& sheet, int captionRow, const std::vector<GridColumn>& columns, db::Table& totals,
                     const ListSheetOptions& options, const QColor& captionFill);
// A field's cell as the list writes it (its value, the number format for numbers, the style given).
void writeFieldCell(platform::Sheet& sheet, int row, int column, const db::Field& field,
                    const ListSheetOptions& options, platform::CellStyle style);

// Runs `each` on every row the view lists, from its first, with its controls held back; the view
// goes back to the row it stood on. Nothing for a closed or empty view.
void forEachListedRow(db::Table& rows, const std::function<void()>& each);

// A field's value into a cell as the exports write it: a Boolean as its display words ("Evet" /
// "Hayır" when it has none), a whole-number field as its text, an amount (a float field) as a number (shown as the field shows it when the cell has no format of its own), a date, time or
// date-time as a spreadsheet date under the field's display format (one before 1900, which a date
// cell cannot hold, as its text), anything else as its text; a blank field leaves the cell empty.
void putFieldValue(platform::Sheet& sheet, int row, int column, const db::Field& field);

// "ondalık gösterim ( , den sonra): 2 basamak"
QString decimalNoteText(const QString& separator, int places);

// What a report writes into its sheet besides the list: `above` completes the rows above the list's
// titles after the list has filled and fitted its own (it must not read the list's rows, and fits the
// columns again when its texts are to count); `below` writes after the list and its subtotals. Either
// may be empty.
struct ListSheetExtras {
    std::function<void(platform::Sheet&)> above;
    std::function<void(platform::Sheet&)> below;
};

platform::Sheet listSheet(const ListSheetOptions& options, const std::vector<GridColumn>& columns, db::Table& rows,
                          db::Table* subtotals = nullptr, const std::vector<GridColumn>& subtotalColumns = {},
                          const ListSheetExtras& extras = {});

// Hands a sheet's rows to a stream while a list fills it: rows 1..100 (whose texts decide the column
// widths, fitted on A1:Z100) stay until the list has gone past them, then the widths are fitted and
// complete rows go out every 64. Without a stream it does nothing. `top` (when given) completes
// the rows above the list after that fitting, just before the first rows go, or at completeTop()
// when none went.
class ListSheetFeed {
public:
    ListSheetFeed(platform::Sheet& sheet, platform::SheetStream* stream, std::function<void()> top = {})
        : sheet_(sheet), stream_(stream), top_(std::move(top))
    {
    }
    // Rows up to and including `row` are complete.
    void rowsDone(int row);
    // Runs `top` unless it ran already.
    void completeTop();

private:
    platform::Sheet& sheet_;
    platform::SheetStream* stream_;
    std::function<void()> top_;
    int written_ = 0;
    bool fitted_ = false;
};

// The same sheet written to the file while the rows are read (platform::SheetStream): memory stays
// flat however long the list. Throws SpreadsheetError as writeXlsx does.
void writeListSheet(const QString& path, const ListSheetOptions& options, const std::vector<GridColumn>& columns,
                    db::Table& rows, db::Table* subtotals = nullptr,
                    const std::vector<GridColumn>& subtotalColumns = {}, const ListSheetExtras& extras = {});
// "Excele Gönder": asks where the file goes (ui::exportSpreadsheet), writes the list so into it and
// hands it to the desktop's spreadsheet program. Returns the file's path, empty when the user
// cancelled.
QString openListInSpreadsheet(const QString& title, const ListSheetOptions& options,
                              const std::vector<GridColumn>& columns, db::Table& rows, db::Table* subtotals = nullptr,
                              const std::vector<GridColumn>& subtotalColumns = {}, const ListSheetExtras& extras = {});

} // namespace ui
