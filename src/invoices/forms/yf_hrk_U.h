#pragma once

// The print layout of the invoice-line report, Tyf_hrk_F ("FATURA HAREKET RAPORU"): the listed
// lines of `f_hrkt3` as filtered and sorted (A4 portrait), the account as title, name and surname,
// and under them one line per subtotal row of rfh_tmp; in the own-currency mode without the two
// counter-values.

#include <memory>

#include "report/report.h"
#include "report/row_source.h"

namespace core {
class TData;
}

class Tyf_hrk_F {
public:
    Tyf_hrk_F(core::TData& data, bool ownCurrency);
    ~Tyf_hrk_F();

    report::Report& report() { return report_; }

private:
    report::Report report_;
    std::unique_ptr<report::RowSource> rows_;
};
