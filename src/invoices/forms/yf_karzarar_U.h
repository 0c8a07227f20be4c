#pragma once

// The print layout of the profit and loss report, Tyf_karzarar_F ("KAR - ZARAR RAPORU  ( BETA )"):
// the listed lines of `f_hrkt6` as filtered and sorted (A4 portrait) with their purchase and sale
// prices and profit, and under them one line per subtotal row of rfh_tmp with its word.

#include <memory>

#include "report/report.h"
#include "report/row_source.h"

namespace core {
class TData;
}

class Tyf_karzarar_F {
public:
    // `vatSuffix`: " (Kdv Dahil)" or " (Kdv Hariç)", as the report's titles carry it.
    Tyf_karzarar_F(core::TData& data, const QString& vatSuffix);
    ~Tyf_karzarar_F();

    report::Report& report() { return report_; }

private:
    report::Report report_;
    std::unique_ptr<report::RowSource> rows_;
};
