#pragma once

// The print layouts of the instalment reports (A4 portrait, the frame of the report prints with the
// instalment prints' own heading: the company line centred on top over a navy rule, the title
// centred under it, "Tarih :" and "Saat :" at the right, a red rule; then the column headings over a
// red rule, one detail line per listed record in the list's order, page footer):
//
//   Tyt_lst_F  the listed plans; under them, when a subtotal table is given, its headings and one
//              line per currency row at i × 7.94 mm (symbol, the sale and the purchase sums; the
//              remaining amounts are not printed). The guarantor report prints its own list with
//              it (`Guarantors`: the customer and the guarantor side by side, no summary).
//   Tyt_hrk_F  the listed instalment rows; under them two lines per currency row of rt_hrkt
//              ("Taksitli Satışlarda" and "Taksitli Alışlarda"), a rule above each block, at
//              i × 15.88 mm; the symbol in maroon for the own currency, teal for the others.
//
// The layouts are built fresh for every print from the rows as they stand.

#include <QString>
#include <memory>

#include "report/dataset_row_source.h"
#include "report/report.h"

namespace core {
class TData;
}
namespace db {
class Table;
}

namespace instalments {

class Tyt_lst_F {
public:
    enum class Variant { Plans, Guarantors };
    Tyt_lst_F(core::TData& data, db::Table& plans, db::Table* subtotals, Variant variant = Variant::Plans);
    ~Tyt_lst_F();
    report::Report& report() { return report_; }

private:
    report::Report report_;
    std::unique_ptr<report::DataSetRowSource> rows_;
};

class Tyt_hrk_F {
public:
    Tyt_hrk_F(core::TData& data, db::Table& rows, db::Table& subtotals);
    ~Tyt_hrk_F();
    report::Report& report() { return report_; }

private:
    report::Report report_;
    std::unique_ptr<report::DataSetRowSource> rows_;
};

} // namespace instalments
