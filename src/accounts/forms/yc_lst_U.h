#pragma once

// The print of the account list, Tyc_lst_F ("CARİ LİSTESİ"): the listed accounts of `cari` as
// filtered and sorted, in the common layout of the lists (A4 portrait).

#include <memory>

#include "report/dataset_row_source.h"
#include "report/report.h"

namespace core {
class TData;
}

class Tyc_lst_F {
public:
    explicit Tyc_lst_F(core::TData& data);
    ~Tyc_lst_F();

    report::Report& report() { return report_; }

private:
    report::Report report_;
    std::unique_ptr<report::DataSetRowSource> rows_;
};
