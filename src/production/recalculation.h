#pragma once

// Who asked for the running recalculation of the production in the buffers: the requesters of the
// production rules and their token (core/helpers/recalculation_token.h, which says how ownership works).

#include "core/helpers/recalculation_token.h"

namespace production {

enum class Requester : int {
    None = 0,
    CurrencyPricing = 1, // DVZ_FYTLNDRMS
    Currency = 2,        // DVZ_SIMGE
    BuyingRate = 3,      // DVZ_ALIS_KURU
    SellingRate = 4,     // DVZ_SATIS_KURU
    VatMode = 5,         // KDV_DHL_HRC
    LabourPrice = 7,     // KPB_ISCILIK_FIYAT
    LabourInCost = 8,    // MALIYETE_ISCILIK_DAHIL
    WasteTreatment = 9,  // LOGICAL10
    StandardVat = 10,    // STNDRT_KDV
    OwnPrice = 20,       // KPB_FIYATI of a part row
    ForeignPrice = 21,   // DVZ_FIYATI
    Quantity = 22,       // MIKTAR
    Discount = 23,       // ISK_YUZDE
    RowVat = 24,         // KDV_YUZDE
    ProductPick = 30,    // the produced stock or the subcontractor picked
    PartPick = 31,       // a part row added or its stock replaced
    Produced = 81,       // UR_STOKMIKTARI (and the waste UR_STOKFIRESI)
};

// A part-row requester: the row being typed counts in the totals with its current values.
inline bool countsEditedRow(Requester r)
{
    return static_cast<int>(r) > 19;
}

using Recalculation = core::RecalculationToken<Requester>;

// The owner of the running recalculation (None when idle).
inline Requester currentRequester()
{
    return Recalculation::current();
}
// Forgets any owner (the buffer engine, at the start of a load and at the end of a save).
inline void resetRecalculation()
{
    Recalculation::reset();
}

} // namespace production
