#pragma once

// The prints of the movement report: Tyc_hrkt_F ("CARİ HAREKET RAPORU") and, for the old movements
// of one account, Tyc_eht_F ("CARİ ESKİ HAREKETLERİ", with the account's name and trade title of
// the first listed movement in the title band). Both list `c_hrkt_2` as filtered and sorted and
// end with the totals per currency of `ch_tmp` (A4 portrait, the common layout of the lists).

#include <QStringList>
#include <memory>
#include <vector>

#include "report/dataset_row_source.h"
#include "report/report.h"

namespace core {
class TData;
}
namespace db {
class Table;
}

class Tyc_hrkt_F {
public:
    Tyc_hrkt_F(core::TData& data, bool oldMovements);
    ~Tyc_hrkt_F();

    report::Report& report() { return report_; }

private:
    report::Report report_;
    std::unique_ptr<report::DataSetRowSource> rows_;
};

// The display texts of a subtotal table's rows: HESAP, TOPLAMBORC, TOPLAMALACAK, TOPLAMBAKIYE,
// BAKIYETUR.
std::vector<QStringList> subtotalTexts(db::Table& subtotals);
