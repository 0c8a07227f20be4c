#pragma once

// The column sets of the upgrade steps: the columns each step adds, in the order of its statements
// (and so the order in which they end up at the end of the table), with the type and width the
// statement gives. When a step runs, the current catalogue decides type and width; these are the
// statements' own values, kept to document the step and to check the catalogue against them.

#include <QString>
#include <vector>

#include "db/schema.h"

namespace maintenance::upgrade {

using ColumnSet = std::vector<db::ColumnDef>;

const ColumnSet& entryTypeColumns();             // GIRIS_TURU and the spares (f_tmp, fatura): 17
const ColumnSet& variantColumns();               // f_hrkt, u_hrkt, uretim, u_plani: 8
const ColumnSet& chequeNumberColumns();          // c_hrkt: CEKSENETNO
const ColumnSet& stockUnitColumns();             // stok: 6
const ColumnSet& stockMovementColumns();         // s_hrkt: 7
const ColumnSet& cashShareColumns();             // fatura: 2
const ColumnSet& subcontractingColumns();        // uretim: 10
const ColumnSet& scrapColumns();                 // uretim: 2
const ColumnSet& subcontractorCurrencyColumns(); // uretim: FASON_HESAP_DVZ
const ColumnSet& stateCodeColumns();             // HESAP_PRM
const ColumnSet& balanceColumns();               // sh_bky: 19
const ColumnSet& accountEdocColumns();           // cari: 37
const ColumnSet& lineEdocColumns();              // f_hrkt, fh_tmp: 17
const ColumnSet& headerEdocColumns();            // fatura, f_tmp: 58
const ColumnSet& companyEdocColumns();           // isyeri: 157

} // namespace maintenance::upgrade
