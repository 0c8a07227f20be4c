#pragma once

// The tracking charts of an instalment plan ("TAKSİT TAKİP ÇİZELGESİ"): the schedule of the current
// plan of Data.taksit, one line per instalment row of Data.t_hrkt (its due date, the amount, what
// was paid and what remains, the plan's currency), the plan's stored totals underneath.
//
// - Ty_tkst_F, the full chart: A4 portrait, 10 mm margins; the company line, the customer's and
//   the guarantor's names, today's date and time in the title; a page footer with "Sayfa<n>" from
//   page 2 on and the program's name.
// - Ty_tks2_F, the compact chart: a paper of 120 × 100 mm, 10 mm margins; the customer's name and
//   account code, no guarantor, no page footer.
//
// The charts only read. Building one walks Data.t_hrkt from its first row to its end, so the rows
// view stands on the last instalment afterwards; no filter or order is changed.

#include <QString>
#include <memory>

#include "report/report.h"

namespace core {
class TData;
}

namespace report {
class DataSetRowSource;
}

namespace instalments {

class TrackingChart {
public:
    enum class Kind { Full, Compact };

    TrackingChart(core::TData& data, Kind kind);
    ~TrackingChart();
    TrackingChart(const TrackingChart&) = delete;
    TrackingChart& operator=(const TrackingChart&) = delete;

    Kind kind() const { return kind_; }
    report::Report& report() { return report_; }
    const QString& companyLine() const { return companyLine_; }

private:
    void buildFull(core::TData& data);
    void buildCompact(core::TData& data);

    Kind kind_;
    QString companyLine_;
    report::Report report_;
    std::unique_ptr<report::DataSetRowSource> rows_;
    int page_ = 0; // the page whose footer is being laid out (full chart)
};

// The company line of both charts: the active company's name, "Tel: " and its telephone, "Fax: "
// and its fax, each followed by five blanks and each only when set; empty when no company is
// active (the active row has no code).
QString trackingChartCompanyLine(core::TData& data);

// The chart the print button of a side shows: the compact one for a sale plan when the company
// says so ("Taksit Takip Çizelgesini Küçük Kağıda Çıkar", LOGICAL7 of i_ayar), else the full one.
TrackingChart::Kind trackingChartKind(core::TData& data, bool sales);

} // namespace instalments
