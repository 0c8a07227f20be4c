// The production arithmetic as plain functions (a part row is the documents' shared line
// arithmetic): the totals, the rates, the prices of the postings, the state words and the names.

#include <gtest/gtest.h>

#include <cmath>

#include "core/settings/state_words.h"
#include "production/arithmetic.h"

namespace {

using namespace production;

// Checks the production arithmetic with plain values, without a database: each test feeds literal
// rows, rates or words to the functions and compares the answers with literal results. Totals come
// first, both computed at once and kept row by row, then the rates, the prices of postings, the
// state words and the subcontractor's name. The state word tests reach their words through this
// one lookup from key to word, passed as an argument. The tests change no shared state, so their
// order does not matter.
std::function<QString(int)> words()
{
    // The words are built once, and being static they can be read by the lambda without a capture;
    // the returned function therefore stays valid after this call ends.
    static const core::StateWords w = core::defaultStateWords();
    return [](int key) { return w.word(key); };
}

TEST(ProductionArithmetic, TheTotalsOfAProduction)
{
    // The last four numbers are the expected results. Cases that leave out vatIncluded have no VAT
    // on their rows, so its default does not affect them.
    struct Case {
        const char* what;
        std::vector<TotalsRow> rows;
        TotalsHeader header;
        double vat, cost, unitCost, labour;
    };
    // Gross and net are the same amount, so the row has no discount; its foreign amounts are 0 and
    // its quantity 1.
    auto row = [](double net, double vat) { return TotalsRow{net, 0, 0, vat, net, 0, 1}; };
    // The unit cost divides by what is left after waste, 160 / (10 - 2) = 20, or by everything
    // produced when waste is excluded, 160 / 10 = 16. Labour is 10 × 5 = 50 either way, but enters
    // the cost only when asked: (100 + 50) / 10 = 15. A divisor of 0 gives a unit cost of 0.
    const std::vector<Case> cases = {
        {"Dahil: VAT inside the total", {row(118, 18)}, {.vatIncluded = true, .produced = 1}, 18, 118, 118, 0},
        {"Hariç: VAT on top", {row(100, 18)}, {.vatIncluded = false, .produced = 1}, 18, 118, 118, 0},
        {"Fire Dahil: over the net quantity", {row(160, 0)}, {.produced = 10, .waste = 2}, 0, 160, 20, 0},
        {"Fire Hariç: over the whole quantity",
         {row(160, 0)},
         {.produced = 10, .waste = 2, .wasteExcluded = true},
         0,
         160,
         16,
         0},
        {"labour not in the cost", {row(100, 0)}, {.produced = 10, .ownLabourPrice = 5}, 0, 100, 10, 50},
        {"labour in the cost",
         {row(100, 0)},
         {.produced = 10, .labourInCost = true, .ownLabourPrice = 5},
         0,
         150,
         15,
         50},
        {"produced 0", {row(100, 0)}, {.produced = 0}, 0, 100, 0, 0},
        {"all of it waste", {row(100, 0)}, {.produced = 4, .waste = 4}, 0, 100, 0, 0},
        {"no rows", {}, {.produced = 3}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No row is being typed here, so the totals are those of the given rows alone.
        const Totals t = computeTotals(c.rows, std::nullopt, c.header);
        EXPECT_NEAR(t.ownVat, c.vat, 1e-9);
        EXPECT_NEAR(t.ownCost, c.cost, 1e-9);
        EXPECT_NEAR(t.ownUnitCost, c.unitCost, 1e-9);
        EXPECT_DOUBLE_EQ(t.ownLabour, c.labour);
        // The table holds no expected foreign unit cost, so this pair is what catches a division
        // by zero on the foreign side.
        EXPECT_TRUE(std::isfinite(t.ownUnitCost));
        EXPECT_TRUE(std::isfinite(t.foreignUnitCost));
    }
}

TEST(ProductionArithmetic, TheRowBeingTypedReplacesItsStoredVersion)
{
    // Gross 100 less discount 10 is net 90, for a quantity of 4.
    const TotalsRow a{100, 0, 10, 0, 90, 0, 4};
    const TotalsRow b{50, 0, 0, 0, 50, 0, 2};
    const TotalsRow b2{80, 0, 0, 0, 80, 0, 3};
    const TotalsHeader h{.produced = 1};
    // The typed row comes first in EditedRow and the stored row it replaces second. Gross is 100 +
    // 80 = 180, cost 90 + 80 = 170, quantity 4 + 3 = 7, and the count stays 2 because b leaves as
    // b2 enters.
    const Totals edited = computeTotals({a, b}, EditedRow{b2, b}, h);
    EXPECT_DOUBLE_EQ(edited.ownGross, 180);
    EXPECT_DOUBLE_EQ(edited.ownDiscount, 10);
    EXPECT_DOUBLE_EQ(edited.ownCost, 170);
    EXPECT_DOUBLE_EQ(edited.partQuantity, 7);
    EXPECT_EQ(edited.rowCount, 2);
    // Without a stored version the typed row is an addition, so the count rises from 1 to 2.
    const Totals inserted = computeTotals({a}, EditedRow{b2, std::nullopt}, h);
    EXPECT_DOUBLE_EQ(inserted.ownCost, 170);
    EXPECT_EQ(inserted.rowCount, 2);
}

// A row added to kept sums gives exactly the sums of all the rows read again in order, in both
// VAT modes, with amounts whose sums round.
TEST(ProductionArithmetic, ARowAddedToTheSumsIsTheSumOfAllTheRows)
{
    // Tenths, thirds and sevenths have no exact double, so adding them in another order could
    // change the last bits. That is why the sums below are compared with EXPECT_EQ and not within
    // a tolerance.
    const std::vector<TotalsRow> rows = {{0.1, 0.7, 12.5, 18, 0.1, 0.7, 3},
                                         {0.2, 1e-3, 0, 8, 0.2, 1e-3, 0.3},
                                         {1e6 / 3, 7.1, 3.3, 1, 2e5 / 7, 7.1, 0.1}};
    for (const bool vatIncluded : {true, false}) {
        SCOPED_TRACE(vatIncluded);
        // The kept sums start from no rows and take the VAT mode here; addPartRow is not given it
        // again.
        PartSums kept = sumPartRows({}, vatIncluded);
        std::vector<TotalsRow> read;
        for (const TotalsRow& row : rows) {
            addPartRow(kept, row);
            read.push_back(row);
            // Every prefix is summed afresh, so a difference shows at the row that causes it and
            // not only at the end.
            const PartSums again = sumPartRows(read, vatIncluded);
            EXPECT_EQ(kept.rowCount, again.rowCount);
            for (const auto& [a, b] : {std::pair{kept.ownGross, again.ownGross},
                                       {kept.foreignGross, again.foreignGross},
                                       {kept.ownDiscount, again.ownDiscount},
                                       {kept.foreignDiscount, again.foreignDiscount},
                                       {kept.ownVat, again.ownVat},
                                       {kept.foreignVat, again.foreignVat},
                                       {kept.quantity, again.quantity}})
                EXPECT_EQ(a, b);
        }
    }
}

TEST(ProductionArithmetic, RatesAreHeldEqualToTheRateTheDocumentsUse)
{
    struct Case {
        const char* setting;
        bool buyingTyped;
        Rates typed, expected;
        bool reprices;
    };
    // With "ALIS" both rates become the buying rate, with "SATIS" the selling rate, and with an
    // empty setting they stay as typed. Prices follow only when the typed rate is the one in use:
    // typing the selling rate under "ALIS" is overwritten by 29 and reprices nothing.
    const std::vector<Case> cases = {
        {"ALIS", true, {29, 30}, {29, 29}, true},   {"ALIS", false, {29, 30}, {29, 29}, false},
        {"SATIS", true, {29, 30}, {30, 30}, false}, {"SATIS", false, {29, 30}, {30, 30}, true},
        {"", true, {29, 30}, {29, 30}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.setting)).arg(c.buyingTyped).toStdString());
        const RateChoice choice = rateChoiceOf(QLatin1String(c.setting));
        const Rates r = equaliseRates(c.typed, choice);
        EXPECT_DOUBLE_EQ(r.buying, c.expected.buying);
        EXPECT_DOUBLE_EQ(r.selling, c.expected.selling);
        EXPECT_EQ(rateReprices(c.buyingTyped, choice), c.reprices);
    }
    // 58 / 29 = 2 and 2 × 29 = 58. A rate of 0 gives a foreign amount of 0 instead of a division
    // by zero.
    EXPECT_DOUBLE_EQ(foreignFromOwn(58, 29), 2);
    EXPECT_DOUBLE_EQ(ownFromForeign(2, 29), 58);
    EXPECT_DOUBLE_EQ(foreignFromOwn(58, 0), 0);
}

TEST(ProductionArithmetic, PricesOfThePostings)
{
    // 4 units, row total 100, "Hariç" and VAT 18: 29.5 a unit with VAT.
    EXPECT_DOUBLE_EQ(partMovementPrice(100, 4, 18, true), 29.5);
    EXPECT_DOUBLE_EQ(partMovementPrice(100, 4, 18, false), 25);
    // With quantity 0 there is nothing to divide by, and the row total itself is the price.
    EXPECT_DOUBLE_EQ(partMovementPrice(100, 0, 18, false), 100);
    // A card whose prices include VAT takes the 118 as it is; otherwise the VAT comes off, 118 /
    // 1.18 = 100.
    EXPECT_DOUBLE_EQ(cardPurchasePrice(118, true, 18), 118);
    EXPECT_DOUBLE_EQ(cardPurchasePrice(118, false, 18), 100);
    // The first flag says whether the amount includes VAT, the second whether the result should;
    // equal flags leave it unchanged.
    EXPECT_DOUBLE_EQ(vatAdjusted(118, true, false, 18), 100);
    EXPECT_DOUBLE_EQ(vatAdjusted(100, false, true, 18), 118);
    EXPECT_DOUBLE_EQ(vatAdjusted(100, true, true, 18), 100);
}

TEST(ProductionArithmetic, StateWords)
{
    struct Case {
        const char* typed;
        const char* stored;
        const char* key;
    };
    // A typed word is stored in the spelling of the list, and one that is not accepted becomes the
    // completed word. Matching is not fully case-blind: "sipariş" is accepted, while "SİPARİŞ" and
    // "iptal" are not. "İade" is a known word but cannot be chosen by typing.
    const std::vector<Case> cases = {
        {"sipariş", "Sipariş", "4"},  {"SİPARİŞ", "Tamamlandı", "66"}, {"iptal", "Tamamlandı", "66"},
        {"İptal", "İptal", "6"},      {"kapalı", "Kapalı", "2"},       {"teklif", "Teklif", "3"},
        {"İade", "Tamamlandı", "66"}, {"xyz", "Tamamlandı", "66"},     {"", "Tamamlandı", "66"},
        {"açık", "Açık", "1"},        {"taksit", "Taksit", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString stored = chooseStateWord(QString::fromUtf8(c.typed), words());
        EXPECT_EQ(stored, QString::fromUtf8(c.stored));
        EXPECT_EQ(stateKey(stored, words()), QLatin1String(c.key));
    }
    // stateKey itself wants the exact spelling and answers "0" for anything else, so a word has to
    // pass through chooseStateWord first.
    EXPECT_EQ(stateKey(QStringLiteral("sipariş"), words()), QStringLiteral("0"));
    EXPECT_EQ(stateKey(QStringLiteral("İade"), words()), QStringLiteral("7"));
}

TEST(ProductionArithmetic, WhatEachStateWordPosts)
{
    struct Case {
        const char* word;
        bool stock, labour;
    };
    // An unknown word posts like the completed one, yet "sipariş" still counts as an order and
    // posts nothing, although stateKey does not know that spelling.
    const std::vector<Case> cases = {
        {"Tamamlandı", true, true}, {"Açık", true, true},    {"Kapalı", true, true},    {"Taksit", true, false},
        {"İade", true, false},      {"İptal", false, false}, {"Sipariş", false, false}, {"Teklif", false, false},
        {"sipariş", false, false},  {"xyz", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const Postings p = postingsFor(QString::fromUtf8(c.word), words());
        EXPECT_EQ(p.stock, c.stock);
        EXPECT_EQ(p.labour, c.labour);
    }
}

TEST(ProductionArithmetic, SubcontractorName)
{
    EXPECT_EQ(subcontractorName("Atölye", "Ali", "Kaya"), QStringLiteral("Atölye - Ali Kaya"));
    EXPECT_EQ(subcontractorName("Atölye", "", ""), QStringLiteral("Atölye"));
    // The 70 letters alone pass the limit, so the joined name is cut to 60 characters.
    EXPECT_EQ(subcontractorName(QString(70, QLatin1Char('x')), "A", "B").size(), 60);
}

} // namespace
