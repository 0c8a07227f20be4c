#pragma once

// The print of the balances list, Tyc_bky_F ("BAKİYELER LİSTESİ"): the listed accounts in the
// common layout of the report screens (A4 portrait), each followed by every balance row it has
// (currency, balance, word) under "BAKİYE DURUMU", and the totals per currency under their captions
// in the summary.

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
