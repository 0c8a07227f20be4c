#pragma once

// Who asked for the running recalculation of the production in the buffers. A rule that may set
// off other rules opens a Recalculation; the first one opened (nothing running) owns it, and only
// the owner computes the totals when it finishes. Rules started inside another rule do their own
// field work and leave the totals to the owner, so one user action recalculates once. An owner
// that does not finish (a refusal, an error) releases ownership without computing anything.

#include <functional>

namespace production {

enum class Requester : int {
    None = 0,
    CurrencyPricing = 1,  // DVZ_FYTLNDRMS
    Currency = 2,         // DVZ_SIMGE
    BuyingRate = 3,       // DVZ_ALIS_KURU
    SellingRate = 4,      // DVZ_SATIS_KURU
    VatMode = 5,          // KDV_DHL_HRC
    LabourPrice = 7,      // KPB_ISCILIK_FIYAT
    LabourInCost = 8,     // MALIYETE_ISCILIK_DAHIL
    WasteTreatment = 9,   // LOGICAL10
    StandardVat = 10,     // STNDRT_KDV
    OwnPrice = 20,        // KPB_FIYATI of a part row
    ForeignPrice = 21,    // DVZ_FIYATI
    Quantity = 22,        // MIKTAR
    Discount = 23,        // ISK_YUZDE
    RowVat = 24,          // KDV_YUZDE
    ProductPick = 30,     // the produced stock or the subcontractor picked
    PartPick = 31,        // a part row added or its stock replaced
    Produced = 81,        // UR_STOKMIKTARI (and the waste UR_STOKFIRESI)
};

// A part-row requester: the row being typed counts in the totals with its current values.
inline bool countsEditedRow(Requester r) { return static_cast<int>(r) > 19; }

class Recalculation {
public:
    explicit Recalculation(Requester who);
    ~Recalculation();
    Recalculation(const Recalculation&) = delete;
    Recalculation& operator=(const Recalculation&) = delete;

    bool owns() const { return owns_; }
    // The owner runs `totals` with itself as the requester and releases ownership.
    void finish(const std::function<void(Requester)>& totals);

private:
    Requester who_;
    bool owns_ = false;
};

Requester currentRequester();
void resetRecalculation();

} // namespace production
