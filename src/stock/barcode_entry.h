#pragma once

// Adding a barcode to the current stock card, as the barcodes form does: a general barcode of the
// card, or a barcode that stands for one variant row of the card and names which variant fields a
// scan of it selects. The rows go through Data.s_barkod, so its rules (defaults, the duplicate
// check) run.

#include <QString>

#include "stock/variant.h"

namespace core {
class TData;
}

namespace stock {

// The field choice stored with a variant barcode: the typed choice, or "BEDEN, RENK" when it is
// empty or a single blank.
QString barcodeFieldChoice(const QString& typed);

// The description of a variant barcode: " - " and the value for each field the choice names, in the
// fixed order size (BEDEN), colour (RENK), depot (DEPO), colour code (KODU), batch (PARTI or PARTİ),
// whatever the order of the words; the words are found as case-sensitive parts of the choice.
QString variantBarcodeDescription(const QString& fieldChoice, const Variant& variant);

// The values a scan of a variant barcode hands on: the fields its stored choice names (an empty
// choice: "BEDEN, RENK", as above) come from the variant row, every other field is empty.
Variant scannedVariant(const QString& storedChoice, const Variant& row);

// "Genel Barkod Yap": a pending barcode row is posted, then a row with the number, NUMBER1 -1,
// an empty field choice and "GENEL BARKOD" is added and posted; an empty number gives a row with an
// empty barcode. False when a barcode rule refused.
bool addGeneralBarcode(core::TData& data, const QString& number);

// "<=   Alt Kırımla Eşleştir": the same for the variant row current in Data.sh_bky: NUMBER1 its
// AUTO_SH_AYRINTINO, ALPHA2 the field choice, ALPHA3 the description. Nothing happens without a
// variant row; an empty number gives a row as above.
bool addVariantBarcode(core::TData& data, const QString& number, const QString& typedChoice);

} // namespace stock
