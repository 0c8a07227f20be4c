#pragma once

// The fill of the production in the buffers from its product's bill of materials (ur_plan): every
// part row is replaced by the bill's rows, each quantity (and second-unit quantity) multiplied by
// the produced quantity, waste included, and priced from the part's card as a picked part is
// (stogu_uretime_ekle: the card's purchase price in the production's VAT mode and currency).

namespace core {
class TData;
}

namespace production {

enum class BillFill {
    Filled,
    NoProduct, // the production names no product (the screen offers the product pick)
    NoCard,    // the product's card is gone
    Declined,  // a question was answered other than Yes
};

// Asks "Fireler Dahil Toplam Üretilen : …" when the production has waste (in either unit), and
// "Aşağıda görüntülenen üretim hareketleri (Üretime Girenler) Silinecek! …" when it has part rows;
// anything but Yes changes nothing. A bill row whose part card is gone is added with its
// quantities and variant and no price.
BillFill uretim_icerik_planini_getir(core::TData& data);

// The bill of materials of the card current in Data.stok (ur_plan follows it), as its editor
// changes it. A new row: the part, 1 for one unit of the product, second-unit quantity 0 and the
// part's second unit; false when the part's card is not found (nothing is added).
bool billRowAdd(core::TData& data, double partStokno);
// Every row's unit price (NUMBER1: the part card's own purchase price with VAT — as it is for a
// card priced with VAT, × (purchase VAT + 100) / 100 otherwise) and line cost (NUMBER2: quantity ×
// unit price), from the cards as they are now; a row whose part card is gone keeps its values.
void billPricesWrite(core::TData& data);
// The sum of the line costs of the bill (read through ur_plan_mirror, so the edited row's cursor
// stays where it is).
double billCostTotal(core::TData& data);

} // namespace production
