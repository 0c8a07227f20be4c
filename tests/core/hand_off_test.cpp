#include <gtest/gtest.h>

#include "core/startup/globals.h"
#include "core/startup/hand_off.h"

using core::InstalmentHandOff;
using core::InvoiceHandOff;
using core::MenuCommand;
using core::ProductionHandOff;

namespace {

// One meaning of a side: the name a screen leaves, the number that side has always stored for it,
// and the command the side's router runs for it.
template <class Code> struct Meaning {
    Code code;
    int number;
    std::optional<MenuCommand> opens;
};

// Leaves each meaning in the side's program-wide slot as a screen does, reads it back as the main
// form's router does, and checks that the router runs that meaning's command and clears the slot.
template <class Code>
void expectRoundTrips(platform::Slot<Code> slot, std::optional<MenuCommand> (*router)(Code&),
                      std::initializer_list<Meaning<Code>> meanings)
{
    platform::AppState& state = platform::appState();
    for (const Meaning<Code>& m : meanings) {
        SCOPED_TRACE(testing::Message() << slot.name << " " << m.number);
        EXPECT_EQ(static_cast<int>(m.code), m.number);
        state.setValue(slot, m.code);
        Code read = state.value(slot);
        EXPECT_EQ(read, m.code);
        EXPECT_EQ(router(read), m.opens);
        EXPECT_EQ(read, Code::None);
    }
    state.clearValue(slot);
}

TEST(HandOff, EveryMeaningASideSetsIsTheOneItsRouterReads)
{
    expectRoundTrips<InvoiceHandOff>(
        core::acilacak_form_no, core::routeInvoiceSide,
        {
            {InvoiceHandOff::None, 0, std::nullopt},
            {InvoiceHandOff::SalesInvoice, 1, MenuCommand::SalesInvoice},
            {InvoiceHandOff::PurchaseInvoice, 2, MenuCommand::PurchaseInvoice},
            {InvoiceHandOff::InvoiceList, 3, MenuCommand::InvoiceList},
            {InvoiceHandOff::InvoiceLineReport, 4, MenuCommand::InvoiceLineReport},
            {InvoiceHandOff::InstalmentSale, 11, MenuCommand::InstalmentSale},
            {InvoiceHandOff::InstalmentPurchase, 12, MenuCommand::InstalmentPurchase},
            {InvoiceHandOff::InstalmentList, 13, MenuCommand::InstalmentList},
            {InvoiceHandOff::InstalmentReport, 14, MenuCommand::InstalmentReport},
            {InvoiceHandOff::Production, 21, MenuCommand::Production},
            {InvoiceHandOff::ProductionSplit, 22, MenuCommand::ProductionSplit},
            {InvoiceHandOff::ProductionList, 23, MenuCommand::ProductionList},
            {InvoiceHandOff::ProductionInputsReport, 24, MenuCommand::ProductionInputsReport},
        });
    expectRoundTrips<InstalmentHandOff>(core::acilacak_taksit_formu_no, core::routeInstalmentSide,
                                        {
                                            {InstalmentHandOff::None, 0, std::nullopt},
                                            {InstalmentHandOff::InstalmentSale, 1, MenuCommand::InstalmentSale},
                                            {InstalmentHandOff::InstalmentPurchase, 2, MenuCommand::InstalmentPurchase},
                                            {InstalmentHandOff::InstalmentList, 3, MenuCommand::InstalmentList},
                                            {InstalmentHandOff::InstalmentReport, 4, MenuCommand::InstalmentReport},
                                            {InstalmentHandOff::SalesInvoice, 11, MenuCommand::SalesInvoice},
                                            {InstalmentHandOff::PurchaseInvoice, 12, MenuCommand::PurchaseInvoice},
                                            {InstalmentHandOff::InvoiceList, 13, MenuCommand::InvoiceList},
                                            {InstalmentHandOff::InvoiceLineReport, 14, MenuCommand::InvoiceLineReport},
                                        });
    expectRoundTrips<ProductionHandOff>(
        core::acilacak_uretim_formu_no, core::routeProductionSide,
        {
            {ProductionHandOff::None, 0, std::nullopt},
            {ProductionHandOff::Production, 21, MenuCommand::Production},
            {ProductionHandOff::ProductionSplit, 22, MenuCommand::ProductionSplit},
            {ProductionHandOff::ProductionList, 23, MenuCommand::ProductionList},
            {ProductionHandOff::ProductionInputsReport, 24, MenuCommand::ProductionInputsReport},
        });
}

// Numbers no name stands for (and the two further line-report numbers of the invoice side) route
// as they always did.
TEST(HandOff, NumbersWithoutANameRouteAsBefore)
{
    const struct {
        int number;
        std::optional<MenuCommand> invoiceSide, instalmentSide, productionSide;
    } cases[] = {
        {5, MenuCommand::InvoiceLineReport, std::nullopt, std::nullopt},
        {6, MenuCommand::InvoiceLineReport, std::nullopt, std::nullopt},
        {7, std::nullopt, std::nullopt, std::nullopt},
        {21, MenuCommand::Production, std::nullopt, MenuCommand::Production},
        {1, MenuCommand::SalesInvoice, MenuCommand::InstalmentSale, std::nullopt},
        {11, MenuCommand::InstalmentSale, MenuCommand::SalesInvoice, std::nullopt},
        {-1, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        auto invoice = static_cast<InvoiceHandOff>(c.number);
        auto instalment = static_cast<InstalmentHandOff>(c.number);
        auto production = static_cast<ProductionHandOff>(c.number);
        EXPECT_EQ(core::routeInvoiceSide(invoice), c.invoiceSide);
        EXPECT_EQ(core::routeInstalmentSide(instalment), c.instalmentSide);
        EXPECT_EQ(core::routeProductionSide(production), c.productionSide);
        EXPECT_EQ(invoice, InvoiceHandOff::None);
        EXPECT_EQ(instalment, InstalmentHandOff::None);
        EXPECT_EQ(production, ProductionHandOff::None);
    }
}

TEST(HandOff, SplitCodeDoesNotRouteTwice)
{
    ProductionHandOff code = ProductionHandOff::ProductionSplit;
    EXPECT_EQ(core::routeProductionSide(code), MenuCommand::ProductionSplit);
    EXPECT_EQ(core::routeProductionSide(code), std::nullopt);
}

} // namespace
