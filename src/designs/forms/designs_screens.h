#pragma once

// The screens the print commands open, as the running program offers them, and the menu
// commands of the designers.

#include "designs/document_print.h"

class Tmenu_F;

namespace designs {

// The active design chooser, the designer of a kind and the folder dialog of the PDF files.
PrintServices programPrintServices();

// The menu items "Fatura Dizaynı", "İrsaliye Dizaynı", "Teklif Formu Dizaynı" and "Bilgi Fişi
// Dizaynı" open the document designer over their kind; "Makbuz Dizaynı", "Tediye Dizaynı",
// "Adres-Etiket Dizaynı" and "Ürün Raf Etiketi Dizaynı" the single-band designer of theirs;
// "Yazıcı Ayarları" the printer settings. Also installs the prints of the receipt, the voucher and
// the address label (account screens) and of the shelf label (stock card).
void installDesignScreens(Tmenu_F& menu);

} // namespace designs
