#pragma once

// The print of the cash book, Tyk_hrkt_F ("KASA HAREKET RAPORU" or "BUGÜNKÜ KASA HAREKETLERİ"):
// the listed movements of `c_hrkt_2` in the common layout of the report screens (A4 portrait),
// with the carry-over in a band of its own under the title when there is one, and the list total
// ("# LİSTE #": debit, credit, balance) and the general total ("# GENEL TOPLAM #") in the summary,
// each under its column captions. With debit and credit apart the amount of a movement stands
// under "Kasa Borcu" or "Kasa Alacağı" and the running balance ("Devir") takes the due date's place.

#include <QString>
#include <memory>

#include "report/dataset_row_source.h"
#include "report/report.h"

namespace core {
class TData;
}

class Tyk_hrkt_F {
public:
    enum class CashColumns { AmountAndSide, DebitCreditApart };
    // startDate / startTime: the texts of the listing's start ("" when not given).
    Tyk_hrkt_F(core::TData& data, const QString& title, const QString& startDate, const QString& startTime,
               CashColumns cashColumns = CashColumns::AmountAndSide);
    ~Tyk_hrkt_F();

    report::Report& report() { return report_; }

    // The heading of the carry-over lines ("" without a start date).
    static QString carryOverHeading(const QString& startDate, const QString& startTime);

private:
    report::Report report_;
    std::unique_ptr<report::DataSetRowSource> rows_;
};
