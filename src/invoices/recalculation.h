#pragma once

// Who asked for the running recalculation of the invoice in the buffers: the requesters of the
// invoice rules and their token (core/helpers/recalculation_token.h, which says how ownership works).

#include "core/helpers/recalculation_token.h"

namespace invoices {

// The requesters. Whoever asks, the footer counts the current line of the buffer with the edits
// not yet posted.
enum class Requester : int {
    None = 0,
    CurrencyPricing = 1,     // DVZ_FYTLNDRMS
    Currency = 2,            // DVZ_SMG
    BuyingRate = 3,          // ALIS_KURU
    SellingRate = 4,         // SATIS_KURU
    VatMode = 5,             // KDV_DHL_HRC
    FooterSwitch = 6,        // FAT_ALTI_ISK
    FooterPercent = 7,       // FAT_ALTI_ISK_YUZDE
    FooterOwn = 8,           // KPB_FATALTIISK
    FooterForeign = 9,       // DVZ_FATALTIISK
    StandardVat = 10,        // STNDRT_KDV
    Withholding = 11,        // LOGICAL2
    WithholdingPercent = 12, // ALPHA6
    OwnPrice = 20,           // KPB_FIYATI of a line
    ForeignPrice = 21,       // DVZ_FIYATI
    Quantity = 22,           // MIKTAR
    Discount = 23,           // ISK_YUZDE
    LineVat = 24,            // KDV_YUZDE
    Account = 30,            // an account put on the invoice
    StockLine = 31,          // a stock line added
    GroupLine = 32,          // a group line added
};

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

} // namespace invoices
