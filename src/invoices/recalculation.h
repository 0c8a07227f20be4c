#pragma once

// Who asked for the running recalculation of the invoice in the buffers. A rule that changes a
// line or a footer-relevant header field opens a Recalculation; the first one opened (nothing
// running) owns it, and only the owner recomputes the footer when it finishes. Rules started from
// inside another rule do their own field work and leave the footer to the owner, so the footer is
// computed once per user change. An owner that does not finish (a refusal, an error) releases
// ownership when it goes out of scope without computing anything.

#include <functional>

namespace invoices {

// The requesters; a line requester (OwnPrice and above) tells the footer that the current line of
// the buffer may hold edits not yet posted, which count in the totals.
enum class Requester : int {
    None = 0,
    CurrencyPricing = 1,  // DVZ_FYTLNDRMS
    Currency = 2,         // DVZ_SMG
    BuyingRate = 3,       // ALIS_KURU
    SellingRate = 4,      // SATIS_KURU
    VatMode = 5,          // KDV_DHL_HRC
    FooterSwitch = 6,     // FAT_ALTI_ISK
    FooterPercent = 7,    // FAT_ALTI_ISK_YUZDE
    FooterOwn = 8,        // KPB_FATALTIISK
    FooterForeign = 9,    // DVZ_FATALTIISK
    StandardVat = 10,     // STNDRT_KDV
    Withholding = 11,     // LOGICAL2
    WithholdingPercent = 12,  // ALPHA6
    OwnPrice = 20,        // KPB_FIYATI of a line
    ForeignPrice = 21,    // DVZ_FIYATI
    Quantity = 22,        // MIKTAR
    Discount = 23,        // ISK_YUZDE
    LineVat = 24,         // KDV_YUZDE
    Account = 30,         // an account put on the invoice
    StockLine = 31,       // a stock line added
    GroupLine = 32,       // a group line added
};

inline bool countsEditedLine(Requester r) { return static_cast<int>(r) >= 20; }

class Recalculation {
public:
    explicit Recalculation(Requester who);
    ~Recalculation();
    Recalculation(const Recalculation&) = delete;
    Recalculation& operator=(const Recalculation&) = delete;

    bool owns() const { return owns_; }
    // The owner runs `footer` (with itself as the requester) and releases ownership; anyone
    // else does nothing.
    void finish(const std::function<void(Requester)>& footer);

private:
    Requester who_;
    bool owns_ = false;
};

// The owner of the running recalculation (None when idle).
Requester currentRequester();
// Forgets any owner (the buffer engine, at the start of a load and at the end of a save).
void resetRecalculation();

} // namespace invoices
