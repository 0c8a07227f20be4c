#pragma once

// The print of the balances list, Tyc_bky_F ("BAKİYELER LİSTESİ"): the listed accounts with their
// own-currency balance in the common layout of the report screens (A4 portrait), and the totals
// per currency in the summary.

#include <memory>

#include "report/dataset_row_source.h"
#include "report/report.h"

namespace core {
class TData;
}

class Tyc_bky_F {
public:
    explicit Tyc_bky_F(core::TData& data);
    ~Tyc_bky_F();

    report::Report& report() { return report_; }

private:
    report::Report report_;
    std::unique_ptr<report::DataSetRowSource> rows_;
};
