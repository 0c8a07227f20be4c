#pragma once

// "Excele Gönder" under the stock card's variant grid: the listed variant rows (Data.sh_bky) in the
// grid's columns, titled with the card's name and " - STOK ALT GRUP MİKTAR BİLGİLERİ" (A1:G2), the
// moment of the export in H1 (date) and I1 (time), the column titles in row 3 and the rows from
// row 4; an empty grid gives the title, the moment and the titles only.

#include <QString>
#include <vector>

#include "ui/report_sheet.h"

namespace core {
class TData;
}

namespace stock {

QString variantSheetTitle(core::TData& data);
ui::ListSheetOptions variantSheetOptions(core::TData& data);
ui::ListSheetExtras variantSheetMoment();
// Asks where the file goes, writes it and opens it; the file's path (empty when cancelled).
QString exportVariantGrid(core::TData& data, const std::vector<ui::GridColumn>& columns);

} // namespace stock
