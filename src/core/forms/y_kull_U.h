#pragma once

// The print layout of the login log list, Ty_kull_F ("KULLANICI KONTROL RAPORU"): the listed rows
// of `kontrol` with their date, time, name and surname, in the common layout of the report
// screens (A4 portrait).

#include <memory>

#include "report/dataset_row_source.h"
#include "report/report.h"

namespace core {
class TData;
}

class Ty_kull_F {
public:
    explicit Ty_kull_F(core::TData& data);
    ~Ty_kull_F();

    report::Report& report() { return report_; }

private:
    report::Report report_;
    std::unique_ptr<report::DataSetRowSource> rows_;
};
