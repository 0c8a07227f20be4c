#pragma once

// The print layout of the production list, Tyu_lst_F: the listed records of `uretim` as filtered
// and sorted (A4 portrait) with the list's title ("ÜRETİM LİSTESİ" by default) and, under them, one
// line per subtotal row of ru_tmp: its currency, its general costs and, per currency only, their
// own-currency equivalent.

#include <memory>

#include "report/dataset_row_source.h"
#include "report/report.h"

namespace core {
class TData;
}

class Tyu_lst_F {
public:
    Tyu_lst_F(core::TData& data, const QString& title, bool subtotals, bool ownCurrency);
    ~Tyu_lst_F();

    report::Report& report() { return report_; }

private:
    report::Report report_;
    std::unique_ptr<report::DataSetRowSource> rows_;
};
