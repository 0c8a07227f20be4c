/*
 * Turns the grid of a label design into positions on paper and a count of labels into sheets. The
 * millimetre arithmetic stays in doubles: slotPx takes its box and symbol corner from slotAt and
 * rounds them at the very end, so rounding errors do not add up from slot to slot. The functions
 * share no state and can be called in any order.
 */
#include "labels/sheet_layout.h"

#include <cmath>

namespace labels {

double roundHalfEven(double value)
{
    return std::nearbyint(value); // the default rounding mode: to nearest, ties to even
}

int mmToPx(double mm, double ppi)
{
    // At 96 ppi, 60 mm gives 226.77 and so 227 pixels; pxToMm turns 227 back into 60.06 and so 60.
    return static_cast<int>(roundHalfEven(mm * ppi / 25.4));
}

int pxToMm(double px, double ppi)
{
    return static_cast<int>(roundHalfEven(px * 25.4 / ppi));
}

Slot slotAt(const SheetGrid& grid, int slot)
{
    Slot s;
    s.number = slot;
    // Keeps the divisions below from dividing by zero when a design has no columns.
    const int across = std::max(grid.across, 1);
    s.row = (slot + across - 1) / across;
    s.column = slot % across == 0 ? across - 1 : slot % across - 1;
    // With the default grid slot 5 is row 2, column 1: top 10 + 35 = 45 mm, left 10 + 65 = 75 mm.
    const double top = grid.marginTop + (grid.gapDown + grid.labelHeight) * (s.row - 1);
    const double left = grid.marginLeft + (grid.gapAcross + grid.labelWidth) * s.column;
    s.boxMm = QRectF(left, top, grid.labelWidth, grid.labelHeight);
    s.symbolMm = QPointF(left + grid.barcodeLeft, top + grid.barcodeTop);
    return s;
}

SlotPx slotPx(const SheetGrid& grid, int slot, double ppi)
{
    const Slot s = slotAt(grid, slot);
    SlotPx p;
    p.box = QRect(mmToPx(s.boxMm.left(), ppi), mmToPx(s.boxMm.top(), ppi), mmToPx(grid.labelWidth, ppi),
                  mmToPx(grid.labelHeight, ppi));
    p.symbol = QPoint(mmToPx(s.symbolMm.x(), ppi), mmToPx(s.symbolMm.y(), ppi));
    return p;
}

int copiesOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return 0;
    const double whole = roundHalfEven(number);
    if (whole <= 0)
        return 0;
    // The cap is tested while the value is still a double, because converting one beyond the range
    // of int is undefined.
    return whole > 1e6 ? 1000000 : static_cast<int>(whole);
}

std::vector<SheetSlots> splitSheets(int total, int firstSlot, int capacity)
{
    std::vector<SheetSlots> sheets;
    if (total <= 0 || capacity <= 0 || firstSlot < 1 || firstSlot > capacity)
        return sheets;
    // For 30 labels from slot 20 of 24, end is 49 and count 3: slots 20-24, 1-24 and 1-1.
    const long long end = static_cast<long long>(total) + firstSlot - 1; // last slot counted from sheet 1
    const long long count = (end + capacity - 1) / capacity;
    sheets.reserve(static_cast<size_t>(count));
    for (long long i = 0; i < count; ++i) {
        SheetSlots s;
        s.first = i == 0 ? firstSlot : 1;
        if (i + 1 < count)
            s.last = capacity;
        else
            s.last = end % capacity == 0 ? capacity : static_cast<int>(end % capacity);
        sheets.push_back(s);
    }
    return sheets;
}

bool needsManySheets(int firstSlot, int lastSlot, int capacity)
{
    return capacity < lastSlot - firstSlot + 1 || capacity < lastSlot;
}

std::vector<int> listLabels(const std::vector<QVariant>& copies)
{
    std::vector<int> labels;
    for (size_t i = 0; i < copies.size(); ++i) {
        const int n = copiesOf(copies[i]);
        for (int k = 0; k < n; ++k)
            labels.push_back(static_cast<int>(i));
    }
    return labels;
}

} // namespace labels
