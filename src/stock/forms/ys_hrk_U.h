#pragma once

// The prints of the stock movement report (A4 portrait, over Data.s_hrkt_2 as filtered and sorted,
// subtotal rows from Data.sh_tmp in Tahoma 7):
//   Tys_hrk_F  "STOK HAREKET RAPORU": date, time, stock name, quantities in both units, amount,
//              direction and description per movement.
//   Tys_eht_F  "STOK ESKİ HAREKETLERİ" of one stock: its name and group in the title, the
//              carried-over variant rows in the page header while the carried-over view is on
//              (then the summary reads "Devir+" and leaves the amounts out).

#include <memory>

#include "report/dataset_row_source.h"
#include "report/report.h"

namespace core {
class TData;
}

class Tys_hrk_F {
public:
    explicit Tys_hrk_F(core::TData& data);
    ~Tys_hrk_F();
    report::Report& report() { return report_; }

private:
    report::Report report_;
    std::unique_ptr<report::DataSetRowSource> rows_;
};

class Tys_eht_F {
public:
    Tys_eht_F(core::TData& data, bool carriedOver);
    ~Tys_eht_F();
    report::Report& report() { return report_; }

private:
    report::Report report_;
    std::unique_ptr<report::DataSetRowSource> rows_;
};
