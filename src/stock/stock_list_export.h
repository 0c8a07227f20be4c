#pragma once

// The stock list's own spreadsheet forms (not the common one of the report screens):
//   - the list: A1:E1 the title, F1:K1 the date stamp, row 3 the titles of every grid column (the
//     hidden ones too) with "BARKODU" and "BARKODU_Formatted"; the cards from row 5; the card's own
//     barcode under those two titles;
//   - the same with variants: row 5 the variant titles, each card after one empty row followed by
//     its variant rows (with the variant's barcode after their values);
//   - side by side: one row per variant (a card without variants: one row), sixteen fixed columns
//     from row 4.
// The cards are those the view lists, in its order.

#include <QDateTime>
#include <QString>
#include <vector>

#include "platform/sheet.h"
#include "stock/scrap_depots.h"

namespace core {
class TData;
}
namespace db {
class Table;
}

namespace stock {

// The never-shown variant grid of the list, which defines the variant columns of the export.
std::vector<ListColumn> stockListVariantColumns();

platform::Sheet stockListSheet(core::TData& data, db::Table& cards, const std::vector<ListColumn>& gridColumns,
                               bool withVariants, const QString& title, const QDateTime& now);
platform::Sheet stockListSideBySideSheet(core::TData& data, db::Table& cards, const QString& title,
                                         const QDateTime& now);
// The same sheets written to the file while the cards are read (platform::SheetStream): memory stays
// flat however many cards are listed. Throw SpreadsheetError as platform::writeXlsx does.
void writeStockListSheet(const QString& path, core::TData& data, db::Table& cards,
                         const std::vector<ListColumn>& gridColumns, bool withVariants, const QString& title,
                         const QDateTime& now);
void writeStockListSideBySideSheet(const QString& path, core::TData& data, db::Table& cards, const QString& title,
                                   const QDateTime& now);

} // namespace stock
