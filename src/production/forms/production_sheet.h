#pragma once

// "E&xcele Gönder" of the production screen: the production on show and its part rows as a sheet.
//   row 1      the screen's title (bold, underlined, 12 pt, red)
//   rows 2, 3  "Üretilen Ürün", "Üretilen Miktar", "Üretim Tarihi", "Üretim Saati" (bold, 12 pt, navy)
//              over the product, its quantity with its unit, the date and the time (date values)
//   row 5      the titles of the grid's columns, hidden ones too (bold, navy)
//   rows 6 ..  one row per part row on show (the saved rows, or the buffer rows while editing), each
//              field as the exports write it
//   after one blank row: "Üretim Birim Maliyeti:" and "Genel Toplam Maliyeti:" with the own and the
//   foreign cost and their symbols (bold, 12 pt, navy); the columns of A1:Z100 fitted.

#include <QString>
#include <vector>

namespace core {
class TData;
}
namespace platform {
class Sheet;
}

namespace production {

inline const QString kProductionSheetTitle = QStringLiteral("ÜRETİM KAYIT FORMU");

struct SheetColumn {
    QString field;
    QString title;
};

// The sheet of the production shown through uretim_S with the rows of u_hrkt_S. A part row being
// typed is saved first (through the rules), as leaving it would.
platform::Sheet productionSheet(core::TData& data, const std::vector<SheetColumn>& columns);

} // namespace production
