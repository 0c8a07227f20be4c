#pragma once

// The print layout of the invoice list, Tyf_lst_F ("FATURA LİSTESİ"): the listed headers of
// `fatura` as filtered and sorted (A4 portrait), and under them one line per subtotal row of
// rf_tmp; in the own-currency mode without the two counter-values.

#include <memory>

#include "report/dataset_row_source.h"
#include "report/report.h"

namespace core {
class TData;
}

class Tyf_lst_F {
public:
    Tyf_lst_F(core::TData& data, bool ownCurrency);
    ~Tyf_lst_F();

    report::Report& report() { return report_; }

private:
    report::Report report_;
    std::unique_ptr<report::DataSetRowSource> rows_;
};
