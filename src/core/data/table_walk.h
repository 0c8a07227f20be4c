#pragma once

// Opening and closing all tables of both data modules by their folder rule, and the number
// formats of float fields by their Tag.
//
// Folder rule by dataset Tag: 10 data root and opened; 102596 data root, left closed; 2596 company
// folder, opened on demand; any other value company folder and opened. Queries are only pointed
// (Tag 10 data root, else company folder). The company folder is the data root joined with the
// `KODU` of the active-company row `aktif`.

#include <QString>

#include "core/data/table_fields.h"
#include "db/errors.h"

namespace core {

class TData;
class TData2;

// The walk refuses to run without an active company (an empty `aktif.KODU`) or with a code that
// is not a plain folder name, so that company tables are never pointed at the data root itself or
// outside it. Nothing has been closed or re-pointed when it is raised.
class NoActiveCompanyError : public db::Error {
public:
    using db::Error::Error;
};

// `KODU` of the active-company row; opens `aktif` at the data root first when it is closed.
// Empty when there is no row.
QString activeCompanyCode(TData& data);

// Points every dataset of both modules at its folder and opens what its Tag says, setting the
// float formats on the way:
//  1. `i_ayar` is closed, pointed at the company folder and opened (its decimals settings serve
//     every float field);
//  2. `prg_ayar` is opened in the company folder for `INTEGER9`, the quantity decimals (negative:
//     2, empty: 0), and closed again;
//  3. the views of Data, then its queries, then those of Data2, in component order: each is
//     closed, pointed by its Tag and opened when its Tag says; then its float fields take their
//     formats;
//  4. the twelve invoice totals of `fatura` and `f_hrkt` display ",0.00;-,0.00".
// No error handling of its own: the first view that fails to open raises its error (a missing
// persistent field gives "<dataset>: Field '<FIELD>' not found") and the walk stops there; the
// views before it are re-pointed and open, those after it keep their previous folder and state.
void tablolari_isyerine_gore_ac(TData& data, TData2& data2);
void tablolari_isyerine_gore_ac(); // on Data() and Data2()

// Closes every view and then every query of Data, then of Data2, in component order.
void tum_tablolari_kapat(TData& data, TData2& data2);
void tum_tablolari_kapat();

// Applies the float formats again without touching folders: quantity decimals from the program
// loaded option `programOptions().quantityDecimals` (negative: 2); `i_ayar` is pointed at the company folder and
// opened first when it is closed.
void ondalik_formatlarini_uygula(TData& data, TData2& data2);
void ondalik_formatlarini_uygula();

// The invoice totals that always display two decimals, as (dataset, field).
struct FixedTotal {
    const char* dataset;
    const char* field;
};
inline constexpr FixedTotal kTwoDecimalTotals[] = {
    {"fatura", "KPB_GENTOP"},
    {"fatura", "KPB_ARATOPLAM"},
    {"fatura", "KPB_URUNISK"},
    {"fatura", "KPB_FATALTIISK"},
    {"fatura", "KPB_KDVTUTAR"},
    {"fatura", invoice_total_fields::kVat1},
    {"fatura", invoice_total_fields::kVat2},
    {"fatura", invoice_total_fields::kVat3},
    {"fatura", invoice_total_fields::kOwnNetSubtotal},
    {"fatura", invoice_total_fields::kForeignNetSubtotal},
    {"f_hrkt", "KPB_STR_TOP"},
    {"f_hrkt", "KPB_TUTARI"},
};

} // namespace core
