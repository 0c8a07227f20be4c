#pragma once

// The prints of the inventory report (A4 portrait, over Data.stok as filtered and sorted, totals
// from Data.sb_tmp):
//   Tys_env_F   "STOK ENVANTERİ": two lines per card (quantities, the purchase price in the card's
//               price currency, VAT and whether prices include it; below, the second unit), the
//               cards alternating white and light grey; the cost totals per currency.
//   Tys_g_c_F   "STOK GİRİŞ - ÇIKIŞ RAPORU": over all depots two lines per card, optionally each
//               followed by its variant rows; for one depot the card's line and that depot's
//               variant rows; the grand totals in both units.

#include <QString>
#include <memory>
#include <optional>

#include "report/dataset_row_source.h"
#include "report/report.h"

namespace core {
class TData;
}

class Tys_env_F {
public:
    explicit Tys_env_F(core::TData& data);
    ~Tys_env_F();
    report::Report& report() { return report_; }

private:
    report::Report report_;
    std::unique_ptr<report::DataSetRowSource> rows_;
};

class Tys_g_c_F {
public:
    // depot: nullopt over all depots (with the variant lines when `variants`), "" the empty depot.
    Tys_g_c_F(core::TData& data, const std::optional<QString>& depot, bool variants);
    ~Tys_g_c_F();
    report::Report& report() { return report_; }

private:
    report::Report report_;
    std::unique_ptr<report::DataSetRowSource> rows_;
};
