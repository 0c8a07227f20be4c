#pragma once

// The print of the grouped movements, Tys_hgp_F ("STOK HAREKET GRUP RAPORU", A4 portrait, over
// Data2.sg_hrkt): currency, then the stock group or the stock's code and name, the entry quantity
// with its unit, the second-unit sum, the entry price and its total, and the currency again. No
// subtotal block and no program label.

#include <memory>

#include "report/dataset_row_source.h"
#include "report/report.h"

namespace core {
class TData;
}

class Tys_hgp_F {
public:
    Tys_hgp_F(core::TData& data, bool byStock);
    ~Tys_hgp_F();
    report::Report& report() { return report_; }

private:
    report::Report report_;
    std::unique_ptr<report::DataSetRowSource> rows_;
};
