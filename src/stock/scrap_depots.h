#pragma once

// The scrap-depot rows of a card (Ts_fire_F is their screen): the columns it lists and the
// spreadsheet of the listed rows. The recompute and the deletion of a row are the variant-row
// commands (variant_row_commands.h), run on the rows the view lists in scrap-only mode.

#include <QDateTime>
#include <QString>
#include <vector>

namespace core {
class TData;
}
namespace platform {
class Sheet;
}

namespace stock {

struct ListColumn {
    QString field;
    QString title;
};

// The columns of the scrap-depot list in their order; the variant fields carry the program's
// variant captions where one is set.
std::vector<ListColumn> scrapDepotColumns();

// The heading of the screen and its spreadsheet.
inline const QString kScrapDepotsTitle = QStringLiteral("STOK FİRE ALT GRUP MİKTAR BİLGİLERİ");

// The spreadsheet of the rows Data.sh_bky lists: A1:G2 merged with the card's name, " - " and the
// title (bold, 12 points, blue), the date in H1 and the time in I1; the column titles in row 3
// (bold, bordered, blue on the light fill also in rows 1 and 2); the rows from row 4 (Booleans as
// their display text, other fields as values); columns fitted over A1:Z100. The view's current
// row is given back.
platform::Sheet scrapDepotSheet(core::TData& data, const std::vector<ListColumn>& columns, const QDateTime& now);
// The same sheet written to the file while the rows are read (platform::SheetStream). Throws
// SpreadsheetError as platform::writeXlsx does.
void writeScrapDepotSheet(const QString& path, core::TData& data, const std::vector<ListColumn>& columns,
                          const QDateTime& now);

} // namespace stock
