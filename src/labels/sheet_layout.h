#pragma once

// The arithmetic of a sheet of labels: where each slot lies, which record fills it, and how a print
// is split into sheets. No table, screen or report here; the sheet builder (sheet_builder.h) and the
// range printing read these.

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <vector>

namespace labels {

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double roundHalfEven(double value);
// Millimetres to display pixels at `ppi` pixels per inch, rounded as above; and back.
int mmToPx(double mm, double ppi = 96.0);
int pxToMm(double px, double ppi = 96.0);

// The grid of a design (millimetres; `across` and `down` whole).
struct SheetGrid {
    int across = 3;
    int down = 8;
    double labelWidth = 60;
    double labelHeight = 30;
    double gapAcross = 5;
    double gapDown = 5;
    double marginLeft = 10;
    double marginTop = 10;
    double barcodeLeft = 3; // the symbol's offset in its label
    double barcodeTop = 10;

    int capacity() const { return across * down; }
};

struct Slot {
    int number = 0;   // 1-based, across the first row, then the second ...
    int row = 0;      // 1-based
    int column = 0;   // 0-based
    QRectF boxMm;     // the label's box on the page
    QPointF symbolMm; // the symbol's top-left corner on the page
};

// Slot w of the grid: row ⌈w / across⌉, column (w mod across) − 1 or across − 1; the box from the
// page's margins, labels and gaps; the symbol at the design's offset inside the box.
Slot slotAt(const SheetGrid& grid, int slot);

// The same box and symbol corner in display pixels, each rounded once after its sum (the box's
// width and height are the label's size rounded on its own).
struct SlotPx {
    QRect box;
    QPoint symbol;
};
SlotPx slotPx(const SheetGrid& grid, int slot, double ppi = 96.0);

// Copies of a label: the nearest whole number (halves to even); 0 or less, or empty, prints none.
int copiesOf(const QVariant& value);

// One sheet of a print: the slots it fills, first to last (1-based, inclusive).
struct SheetSlots {
    int first = 1;
    int last = 0;
    int count() const { return last - first + 1; }
};

// The split of `total` labels starting at slot `firstSlot` of sheets of `capacity` slots: sheets
// ⌈(total + first − 1) / capacity⌉; the first starts at `firstSlot`, every later one at 1; all but
// the last end at `capacity`, the last at (total + first − 1) mod capacity, or capacity when that
// is 0. Nothing for no labels, a first slot below 1 or beyond the sheet, or an empty sheet.
std::vector<SheetSlots> splitSheets(int total, int firstSlot, int capacity);

// Whether a range of the dialog needs the many-sheet printer: more labels than a sheet holds, or a
// last slot past the sheet's end.
bool needsManySheets(int firstSlot, int lastSlot, int capacity);

// The records behind the labels of a list print in order: record i appears copiesOf(copies[i])
// times, records with none are passed over.
std::vector<int> listLabels(const std::vector<QVariant>& copies);

} // namespace labels
