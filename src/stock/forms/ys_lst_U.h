#pragma once

// The print layout of the stock list, Tys_lst_F ("STOK LİSTESİ", A4 portrait): one row per listed
// card (code, name, group, remaining quantity and unit, second-unit quantity and unit, the sale
// price in the card's price currency) followed by its variant rows from Data.sh_bky.

#include <memory>

#include "report/dataset_row_source.h"
#include "report/report.h"

namespace core {
class TData;
}

class Tys_lst_F {
public:
    explicit Tys_lst_F(core::TData& data);
    ~Tys_lst_F();

    report::Report& report() { return report_; }

private:
    report::Report report_;
    std::unique_ptr<report::DataSetRowSource> rows_;
};
