#pragma once

// The three fixed prints of the production screens, on the report engine (A4 portrait, 10 mm
// margins, title on the first page, summary after the last row, printed also without rows):
//
//   " Üretim Kayıt Formu "       the saved production current in Data.uretim with its saved part
//                                 rows (u_hrkt): quantities, prices, row totals and costs; the
//                                 foreign columns and costs only for a currency-priced production
//   " Üretim Emri"                the same production for the shop floor: product, quantity and the
//                                 parts to consume, without prices
//   "Üretim Malzeme Planlaması"   the bill of materials (ur_plan) of the card current in Data.stok,
//                                 for one unit and for a planned quantity
//
// Each title band carries the business line of the active company (name, "Tel: ", "Fax: "). The
// first two end with "TARİFİ :" and the product card's description; a product whose card is gone
// prints the label without a text. Each call builds a fresh report and hands it to `output`
// (report::preview on the screens, report::exportPdf ...), which runs while the rows it reads are
// still at hand.

#include <QString>
#include <functional>
#include <optional>

namespace core {
class TData;
}
namespace report {
class Report;
}

namespace production {

enum class ProductionPrint {
    Record, // " Üretim Kayıt Formu "
    Order,  // " Üretim Emri"
};

using ReportOutput = std::function<void(report::Report&)>;

// The print of the production current in Data.uretim (its saved rows; callers refuse while it is
// being edited). Positions Data.stok on the product's card when there is one.
void printProduction(core::TData& data, ProductionPrint kind, const ReportOutput& output);

// The material plan of the card current in Data.stok for `planned` units: every bill row with its
// quantity per unit and that quantity × `planned`. Data.ur_plan must be open.
void printMaterialPlan(core::TData& data, double planned, const ReportOutput& output);

// The planned quantity as the screens ask for it: an input box titled "Üretilmesi Planlanan " and
// the unit, offering `initial`; nothing when the answer is no number (or the box was cancelled).
std::optional<double> askPlannedQuantity(const QString& unit, const QString& initial);

} // namespace production
