/*
 * Checks which paper size in millimetres a page setup yields for a paper name, a printer's paper,
 * a custom size and an orientation. Each test fills in a PageSetup, asks it for paperSizeMm() and
 * compares width and height through one helper that allows half a millimetre.
 */
#include <gtest/gtest.h>

#include "report/page_setup.h"

using report::Orientation;
using report::PageSetup;

namespace {

void expectSize(const QSizeF& actual, double w, double h, const char* what)
{
    EXPECT_NEAR(actual.width(), w, 0.5) << what;
    EXPECT_NEAR(actual.height(), h, 0.5) << what;
}

} // namespace

TEST(PageSetup, StandardPapersByNameAnyCase)
{
    // A name gives its own width and height: Ledger is Tabloid's sheet turned, wide even in
    // portrait, and B5 is the JIS sheet of 182 x 257 mm, not the ISO one of 176 x 250.
    const std::tuple<const char*, double, double> cases[] = {
        {"A4", 210, 297},
        {"a4", 210, 297},
        {"A4Small", 210, 297},
        {"A3", 297, 420},
        {"A5", 148, 210},
        {"Letter", 215.9, 279.4},
        {"LETTER", 215.9, 279.4},
        {"Legal", 215.9, 355.6},
        {"Executive", 184.15, 266.7},
        {"Statement", 139.7, 215.9},
        {"Tabloid", 279.4, 431.8},
        {"Ledger", 431.8, 279.4},
        {"B5", 182, 257},
        {"Folio", 215.9, 330.2},
        {"Quarto", 215, 275},
        {"Env10", 104.775, 241.3},
        {"Env9", 98.425, 225.425},
        {"CSheet", 431.8, 558.8},
        {"ESheet", 863.6, 1117.6},
        {"qr10x14", 254, 355.6},
    };
    for (const auto& [name, w, h] : cases) {
        PageSetup page;
        page.paperName = QString::fromLatin1(name);
        expectSize(page.paperSizeMm(), w, h, name);
    }
    EXPECT_EQ(report::standardPaperNames().size(), 27);
}

TEST(PageSetup, UnknownDefaultCustomAndLandscape)
{
    PageSetup page;
    page.paperName = QStringLiteral("A7-ish");
    expectSize(page.paperSizeMm(), 210, 297, "unknown names give A4");

    page.paperName = QStringLiteral("Default");
    expectSize(page.paperSizeMm(), 210, 297, "no printer: A4");
    expectSize(page.paperSizeMm(QPageSize(QPageSize::Letter)), 215.9, 279.4, "the printer's paper");

    page.paperName = QStringLiteral("Custom");
    page.customSizeMm = QSizeF(100, 50);
    expectSize(page.paperSizeMm(), 100, 50, "a label sheet of its own size");
    // Landscape swaps the two sides and does not make the longer one the width, so the wide 100 x
    // 50 label becomes 50 x 100.
    page.orientation = Orientation::Landscape;
    expectSize(page.paperSizeMm(), 50, 100, "turned");

    page.paperName = QStringLiteral("A4");
    expectSize(page.paperSizeMm(), 297, 210, "A4 landscape");
}
