#pragma once

// "Tekli Barkod Yazdır" after the stock finder: the label row of one stock (or one of its variants)
// in the label print list `bar_bilgi`, written for the label card.
//
//  - the label group "BC_YAZDIR" is opened and Data.stok put on the stock;
//  - a stock with fewer than 2 variant rows (Data.sh_bky) has no variant (variant row -1);
//    otherwise the variant picker runs for the label and returns its choice (none: no variant);
//  - the row of (NUMBER10, NUMBER9) = (AUTO_STOKNO, variant) is edited, or inserted with them;
//  - it is filled: Numarasi (the picked variant's barcode, else the card's general barcode, else
//    left as it was), YAZI_METNI_1 the company (ALPHA4, else ADI), 2 CINSI, 3 and 4 the first two
//    sales prices with their symbol (the card's currency for a card priced in it, else the own
//    currency), 5-7 STOKKODU, GRUBU, TURU, 8 colour and size of a picked variant, 9 the purchase
//    price marked "#" ("#D" for the card's currency), 10 the company's WEB; a picked variant sets
//    BASKI_ADEDI to its remaining quantity when 2 or more, else 1; numbers in their plain form;
//  - it is posted and the label card is shown on it (its key is the card's opening);
//  - in every case, also when a step fails, the label group is closed.
//
// The screens are reached through the steps; the rule shows nothing itself.

#include <QtGlobal>
#include <functional>
#include <optional>

#include "stock/variant_picker.h"

namespace core {
class TData;
}

namespace stock {

struct SingleLabelSteps {
    // The variant picker for the label (shown only for two variant rows or more): its choice, or
    // none when it was closed without one.
    std::function<std::optional<LabelVariant>()> pickVariant;
    // The label card, on the label row with this AUTO_BARBILGI_NO.
    std::function<void(qint64 labelNo)> showLabelCard;
};

// Writes the label of the stock `stockNo`; gives the row's AUTO_BARBILGI_NO (0 when the stock is
// not found, then nothing is written).
qint64 writeSingleLabel(core::TData& data, double stockNo, const SingleLabelSteps& steps);

} // namespace stock
