#pragma once

// The subtotals per currency of the two production reports, each from one GROUP BY over the rows
// the report's view lists (its filter, bound values).
//
// The production list (`uretim` into ru_tmp): a production (UR_TURU true) adds its general cost to
//   ALIS_TUTARLARI_TOPLAMI and its own-currency VAT to NUMBER2, a split to SATIS_TUTARLARI_TOPLAMI
//   and NUMBER1. Per currency, a production priced in a currency (DVZ_FYTLNDRMS) and held in it
//   (C_HESAP) counts in the row of its DVZ_SIMGE with UR_DVZ_GENELMALIYET, every other one in the
//   own-currency row with UR_KPB_GENELMALIYET; each adds its own-currency cost to its row's
//   ALIS_/SATIS_KPB_KARSILIGI. In the own currency there is one row and the counter-values stay 0.
//
// The part rows (`u_hrkt3` into ruh_tmp): an amount counts as it is when the row's VAT is included
//   (KDV_DHL_HRC), else × (KDV_YUZDE + 100) / 100. A part row of a production adds to
//   SATIS_TUTARLARI_TOPLAMI, one of a split to ALIS_TUTARLARI_TOPLAMI. Per currency, a row held in
//   its currency (HESAP) counts in the row of its DVZ_SMG with DVZ_STR_TOP, every other one in the
//   own-currency row with KPB_STR_TOP; each adds its counted KPB_STR_TOP to its row's
//   SATIS_/ALIS_KPB_KARSILIGI.
//
// The own-currency row comes first (also when it stays zero), then the currency rows in the order
// of the rows' keys.

#include <QString>
#include <vector>

namespace db {
class Table;
}

namespace production {

struct ProductionSubtotal {
    QString hesap;
    double alis = 0;          // ALIS_TUTARLARI_TOPLAMI
    double satis = 0;         // SATIS_TUTARLARI_TOPLAMI
    double alisKpb = 0;       // ALIS_KPB_KARSILIGI
    double satisKpb = 0;      // SATIS_KPB_KARSILIGI
    double splitVat = 0;      // NUMBER1 (the list only)
    double productionVat = 0; // NUMBER2 (the list only)
};

std::vector<ProductionSubtotal> productionListSubtotals(db::Table& listed, const QString& ownSymbol, bool ownCurrency);
std::vector<ProductionSubtotal> partReportSubtotals(db::Table& listed, const QString& ownSymbol, bool ownCurrency);

// Writes the rows into ru_tmp or ruh_tmp (opened and emptied first; the VAT sums only where the
// table has them) and leaves it on its first row.
void writeProductionSubtotals(db::Table& buffer, const std::vector<ProductionSubtotal>& rows);

} // namespace production
