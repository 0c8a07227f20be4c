#include <gtest/gtest.h>

#include "core/startup/hand_off.h"

using core::MenuCommand;

namespace {

struct RouteCase {
    std::optional<MenuCommand> (*router)(int&);
    int code;
    std::optional<MenuCommand> expected;
};

TEST(HandOff, EachSideRoutesItsCodesAndClearsThem)
{
    const RouteCase cases[] = {
        {core::routeInvoiceSide, 0, std::nullopt},
        {core::routeInvoiceSide, 1, MenuCommand::SalesInvoice},
        {core::routeInvoiceSide, 2, MenuCommand::PurchaseInvoice},
        {core::routeInvoiceSide, 3, MenuCommand::InvoiceList},
        {core::routeInvoiceSide, 5, MenuCommand::InvoiceLineReport},
        {core::routeInvoiceSide, 7, std::nullopt},
        {core::routeInvoiceSide, 12, MenuCommand::InstalmentPurchase},
        {core::routeInvoiceSide, 22, MenuCommand::ProductionSplit},
        {core::routeInstalmentSide, 1, MenuCommand::InstalmentSale},
        {core::routeInstalmentSide, 4, MenuCommand::InstalmentReport},
        {core::routeInstalmentSide, 11, MenuCommand::SalesInvoice},
        {core::routeInstalmentSide, 14, MenuCommand::InvoiceLineReport},
        {core::routeInstalmentSide, 21, std::nullopt},
        {core::routeProductionSide, 21, MenuCommand::Production},
        {core::routeProductionSide, 22, MenuCommand::ProductionSplit},
        {core::routeProductionSide, 24, MenuCommand::ProductionInputsReport},
        {core::routeProductionSide, 1, std::nullopt},
    };
    for (const RouteCase& c : cases) {
        int code = c.code;
        EXPECT_EQ(c.router(code), c.expected) << "code " << c.code;
        EXPECT_EQ(code, 0) << "code " << c.code << " left pending";
    }
}

TEST(HandOff, SplitCodeDoesNotRouteTwice)
{
    int code = 22;
    EXPECT_EQ(core::routeProductionSide(code), MenuCommand::ProductionSplit);
    EXPECT_EQ(core::routeProductionSide(code), std::nullopt);
}

} // namespace
