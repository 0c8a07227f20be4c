#pragma once

// The print layout of the rate report, Tyd_kur_F ("DÖVİZ KUR RAPORU"): the listed rates of
// `dvz_dty_2` as filtered and sorted, in the common layout of the report screens (A4 portrait).

#include <memory>

#include "report/dataset_row_source.h"
#include "report/report.h"

namespace core {
class TData;
}

class Tyd_kur_F {
public:
    explicit Tyd_kur_F(core::TData& data);
    ~Tyd_kur_F();

    report::Report& report() { return report_; }

private:
    report::Report report_;
    std::unique_ptr<report::DataSetRowSource> rows_;
};
