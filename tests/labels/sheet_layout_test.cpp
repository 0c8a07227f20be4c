/*
 * Checks the arithmetic behind a label sheet: rounding and unit conversion, where each slot lies,
 * how many labels go on which sheet, and how a copies value becomes a count. The expected numbers
 * are worked out by hand, apart from one test that reads real sheets from an XML catalogue and
 * compares each slot with it. Slots are counted from 1, along the row first, and lengths are in
 * millimetres unless a name says pixels.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>

#include "labels/sheet_layout.h"

using labels::SheetGrid;
using labels::SheetSlots;

TEST(SheetLayout, RoundingHalvesToEven)
{
    const struct {
        double in;
        double out;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {2.5001, 3}};
    // A half goes to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4; values just
    // beside the half round as usual.
    for (const auto& c : cases)
        EXPECT_EQ(labels::roundHalfEven(c.in), c.out) << c.in;
    EXPECT_EQ(labels::mmToPx(10), 38);  // 37.795
    EXPECT_EQ(labels::mmToPx(60), 227); // 226.77
    EXPECT_EQ(labels::mmToPx(75), 283); // 283.46
    // 38 px is 10.05 mm, so the 10 mm that became 38 px above comes back as 10.
    EXPECT_EQ(labels::pxToMm(38), 10);
}

TEST(SheetLayout, SlotsOfTheDefaultDesign)
{
    const SheetGrid grid; // 3 × 8 labels of 60 × 30 mm, gaps 5, margins 10, symbol at 3, 10
    const struct {
        int slot, row, column;
        double left, top;
    } cases[] = {
        {1, 1, 0, 10, 10}, {2, 1, 1, 75, 10},  {3, 1, 2, 140, 10}, {4, 2, 0, 10, 45},
        {5, 2, 1, 75, 45}, {6, 2, 2, 140, 45}, {7, 3, 0, 10, 80},  {24, 8, 2, 140, 255},
    };
    for (const auto& c : cases) {
        // Rows count from 1 but columns from 0. A place is the margin plus the steps of size and
        // gap: slot 24 is in column 2 and row 8, so left is 10 + 2 × 65 = 140 and top is 10 + 7 ×
        // 35 = 255.
        const labels::Slot s = labels::slotAt(grid, c.slot);
        EXPECT_EQ(s.row, c.row) << "slot " << c.slot;
        EXPECT_EQ(s.column, c.column) << "slot " << c.slot;
        EXPECT_EQ(s.boxMm, QRectF(c.left, c.top, 60, 30)) << "slot " << c.slot;
        EXPECT_EQ(s.symbolMm, QPointF(c.left + 3, c.top + 10)) << "slot " << c.slot;
    }
    // Slot 5 in display pixels: box at 75/45 mm, symbol at 78/55 mm, each rounded after the sum.
    const labels::SlotPx px = labels::slotPx(grid, 5);
    EXPECT_EQ(px.box, QRect(283, 170, 227, 113));
    // Rounding the parts first would be a pixel off: 75 mm gives 283 and 3 mm gives 11, together
    // 294 and not 295.
    EXPECT_EQ(px.symbol, QPoint(295, 208)); // 294.80 and 207.87
}

namespace {

// A sheet of the label makers' catalogue (lengths in points, as the catalogue gives them).
struct CatalogueSheet {
    // x0 and y0 are where the first label starts; dx and dy run from one label's start to the next
    // one's, so they include the gap. An nx of 0 tells the caller that no layout was found.
    double width = 0, height = 0, x0 = 0, y0 = 0, dx = 0, dy = 0;
    int nx = 0, ny = 0;
};

// Reads one part's sheet and returns at its Layout element, so the part's Label-rectangle has to
// come before that. When the file does not open or the part is not found, nx stays 0.
CatalogueSheet readSheet(const QString& file, const QString& part)
{
    CatalogueSheet sheet;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return sheet;
    QXmlStreamReader xml(&f);
    bool inside = false;
    // atEnd() also turns true after a reading error, so a damaged file ends the loop.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("Template"))
            inside = a.value(QLatin1String("part")) == part;
        else if (inside && xml.name() == QLatin1String("Label-rectangle")) {
            sheet.width = a.value(QLatin1String("width")).toDouble();
            sheet.height = a.value(QLatin1String("height")).toDouble();
        } else if (inside && xml.name() == QLatin1String("Layout")) {
            sheet.nx = a.value(QLatin1String("nx")).toInt();
            sheet.ny = a.value(QLatin1String("ny")).toInt();
            sheet.x0 = a.value(QLatin1String("x0")).toDouble();
            sheet.y0 = a.value(QLatin1String("y0")).toDouble();
            sheet.dx = a.value(QLatin1String("dx")).toDouble();
            sheet.dy = a.value(QLatin1String("dy")).toDouble();
            return sheet;
        }
    }
    return sheet;
}

} // namespace

TEST(SheetLayout, ADesignWithTheNumbersOfARealSheetPlacesEveryLabelWhereTheSheetHasIt)
{
    const struct {
        const char* file;
        const char* part;
        int labels;
    } sheets[] = {
        {"avery-iso-templates.xml", "7160", 21}, // L7160: 63.5 × 38.1 mm, 3 × 7
        {"avery-iso-templates.xml", "7161", 18},
    };
    constexpr double mmPerPt = 25.4 / 72.0;
    for (const auto& s : sheets) {
        // The macro has to be a string literal from the build, since it is joined with the "/"
        // while compiling.
        const CatalogueSheet sheet =
            readSheet(QStringLiteral(KALVEROS_LABEL_SHEETS "/") + QLatin1String(s.file), QLatin1String(s.part));
        ASSERT_GT(sheet.nx, 0) << s.part;
        SheetGrid grid;
        grid.across = sheet.nx;
        grid.down = sheet.ny;
        grid.labelWidth = sheet.width * mmPerPt;
        grid.labelHeight = sheet.height * mmPerPt;
        // The catalogue gives the step between labels and the grid wants the gap, so the label's
        // own size is taken off.
        grid.gapAcross = (sheet.dx - sheet.width) * mmPerPt;
        grid.gapDown = (sheet.dy - sheet.height) * mmPerPt;
        grid.marginLeft = sheet.x0 * mmPerPt;
        grid.marginTop = sheet.y0 * mmPerPt;
        ASSERT_EQ(grid.capacity(), s.labels) << s.part;
        for (int row = 0; row < sheet.ny; ++row)
            for (int col = 0; col < sheet.nx; ++col) {
                const int slot = row * sheet.nx + col + 1;
                const QRectF box = labels::slotAt(grid, slot).boxMm;
                // The grid adds up sizes and gaps already converted, and this side converts the
                // sum, so the last digits may differ; hence the tiny tolerance.
                EXPECT_NEAR(box.left(), (sheet.x0 + col * sheet.dx) * mmPerPt, 1e-9) << s.part << " " << slot;
                EXPECT_NEAR(box.top(), (sheet.y0 + row * sheet.dy) * mmPerPt, 1e-9) << s.part << " " << slot;
                EXPECT_NEAR(box.width(), sheet.width * mmPerPt, 1e-9);
                EXPECT_NEAR(box.height(), sheet.height * mmPerPt, 1e-9);
            }
        // The last label ends on the paper (A4 is 210 × 297 mm).
        const QRectF last = labels::slotAt(grid, grid.capacity()).boxMm;
        EXPECT_LE(last.right(), 210.0) << s.part;
        EXPECT_LE(last.bottom(), 297.0) << s.part;
    }
}

TEST(SheetLayout, SplitIntoSheets)
{
    // EXPECT_EQ does not take a bare braced list, so this turns the list into a vector it can
    // compare and print.
    auto sheetsOf = [](std::initializer_list<std::pair<int, int>> list) {
        std::vector<std::pair<int, int>> v(list);
        return v;
    };
    auto split = [](int total, int first, int capacity) {
        std::vector<std::pair<int, int>> v;
        for (const SheetSlots& s : labels::splitSheets(total, first, capacity))
            v.emplace_back(s.first, s.last);
        return v;
    };
    // 30 labels from slot 20 of a 3 × 8 sheet: 20–24, 1–24, 1–1.
    EXPECT_EQ(split(30, 20, 24), sheetsOf({{20, 24}, {1, 24}, {1, 1}}));
    EXPECT_EQ(split(24, 1, 24), sheetsOf({{1, 24}}));
    EXPECT_EQ(split(1, 1, 24), sheetsOf({{1, 1}}));
    EXPECT_EQ(split(16, 5, 24), sheetsOf({{5, 20}}));
    // A late first slot: 10 labels from slot 20 run on to a second sheet, none is dropped.
    EXPECT_EQ(split(10, 20, 24), sheetsOf({{20, 24}, {1, 5}}));
    EXPECT_EQ(split(5, 24, 24), sheetsOf({{24, 24}, {1, 4}}));
    EXPECT_EQ(split(48, 1, 24), sheetsOf({{1, 24}, {1, 24}}));
    // No labels, or a first slot outside 1 to 24, gives no sheets at all.
    EXPECT_EQ(split(0, 1, 24), sheetsOf({}));
    EXPECT_EQ(split(5, 0, 24), sheetsOf({}));
    EXPECT_EQ(split(5, 25, 24), sheetsOf({}));
    for (int total : {1, 7, 23, 24, 25, 100, 1000})
        for (int first : {1, 2, 13, 24}) {
            int labels = 0;
            for (const SheetSlots& s : labels::splitSheets(total, first, 24)) {
                EXPECT_GE(s.first, 1);
                EXPECT_LE(s.last, 24);
                labels += s.count();
            }
            EXPECT_EQ(labels, total) << total << " from " << first;
        }

    // The last slot needed is the first slot plus the labels less one: 5 and 20 end at 24, as do 1
    // and 24, and fit one sheet. 20 and 29 would end at 48, and 1 and 25 at 25.
    EXPECT_FALSE(labels::needsManySheets(5, 20, 24));
    EXPECT_FALSE(labels::needsManySheets(1, 24, 24));
    EXPECT_TRUE(labels::needsManySheets(20, 29, 24));
    EXPECT_TRUE(labels::needsManySheets(1, 25, 24));
}

TEST(SheetLayout, CopiesFollowOneRule)
{
    const struct {
        QVariant value;
        int copies;
    } cases[] = {
        {QVariant(), 0},    {QVariant(0), 0},   {QVariant(1), 1},    {QVariant(2), 2},
        {QVariant(-3), 0},  {QVariant(0.4), 0}, {QVariant(0.5), 0},  {QVariant(0.6), 1},
        {QVariant(1.5), 2}, {QVariant(2.5), 2}, {QVariant(-0.6), 0}, {QVariant(QStringLiteral("abc")), 0},
    };
    // The value is rounded half to even first, so 0.5 gives 0 and 1.5 gives 2; what is then below
    // zero counts as 0, as do an empty value and text that is no number.
    for (const auto& c : cases)
        EXPECT_EQ(labels::copiesOf(c.value), c.copies) << c.value.toString().toStdString();

    // Records of 0, 2 and 1 copies: the second twice, then the third; the first never prints. A
    // negative or fractional count prints its rounded number and does not hold the list up.
    EXPECT_EQ(labels::listLabels({0, 2, 1}), (std::vector<int>{1, 1, 2}));
    // The result holds one record index, from 0, for each label. The rounded copies are 0, 1, 0, 2
    // and 1, so record 1 comes once, record 3 twice and record 4 once.
    EXPECT_EQ(labels::listLabels({-2, 0.6, QVariant(), 2.5, 1}), (std::vector<int>{1, 3, 3, 4}));
}
