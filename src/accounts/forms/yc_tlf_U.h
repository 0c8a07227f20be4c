#pragma once

// The print layout Tyc_tlf_F ("CARİ İRTİBAT TELEFONLARI") of the phone book and the black list (which
// retitles it "Kara Liste"): one row per listed account of Data.cari_2, in the screen's order and
// filter: code, name, surname, trade title and the three phone numbers.

#include <memory>

#include "report/dataset_row_source.h"
#include "report/report.h"

namespace core {
class TData;
}

class Tyc_tlf_F {
public:
    explicit Tyc_tlf_F(core::TData& data, const QString& title = QStringLiteral("CARİ İRTİBAT TELEFONLARI"));
    ~Tyc_tlf_F();

    report::Report& report() { return report_; }

private:
    report::Report report_;
    std::unique_ptr<report::DataSetRowSource> rows_;
};
