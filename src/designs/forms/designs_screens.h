#pragma once

// The screens the print commands open, as the running program offers them, and the menu
// commands of the designers.

#include "designs/document_print.h"

class Tmenu_F;

namespace designs {

// The active design chooser, the designer of a kind and the folder dialog of the PDF files.
PrintServices programPrintServices();

// The menu items "Fatura Dizaynı", "İrsaliye Dizaynı", "Teklif Formu Dizaynı" and "Bilgi Fişi
// Dizaynı" open the document designer over their kind.
void installDesignScreens(Tmenu_F& menu);

} // namespace designs
