#pragma once

// The menu commands that open this subsystem's screens, installed on the main form by the program's
// composition.

class QWidget;
class Tmenu_F;

namespace core {
class TData;
}

namespace labels {

// Stok > "Tekli Barkod Yazdır" (the stock finder, then the label of the stock chosen on the label
// card), "Çoklu Barkod Yazdır" (the print list's labels through the range dialog) and Ayarlar >
// "Barkod Etiketi Dizaynı" (the label card); and the stock card's "&Barkod Yazdır" (printSingleLabel).
void installLabelScreens(Tmenu_F& menu);

// The label card with the label group open around it (importMode: the spreadsheet import).
void openLabelCard(core::TData& data, QWidget* parent, bool importMode = false);

// The label of one stock (its variant picked when it has two or more) written and shown on the
// label card.
void printSingleLabel(core::TData& data, double stockNo, QWidget* parent);

} // namespace labels
