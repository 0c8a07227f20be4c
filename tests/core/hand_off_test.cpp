#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "core/forms/Menu_U.h"
#include "core/forms/menu_structure.h"
#include "core/startup/globals.h"
#include "core/startup/hand_off.h"

using core::InstalmentHandOff;
using core::InvoiceHandOff;
using core::MenuCommand;
using core::ProductionHandOff;

namespace {

// The main form as a closing screen meets it: every menu entry records, by its place in the menu
// ("Fatura|Satış Faturası"), that it was run instead of opening its screen.
struct MenuThatRecords {
    MenuThatRecords()
    {
        platform::appState().clear();
        for (const core::MenuItemDef& item : core::mainMenuItems()) {
            const QString path = QString::fromUtf8(item.path);
            menu.setCommand(QString::fromLatin1(item.name), [this, path] { opened.push_back(path); });
        }
    }
    ~MenuThatRecords() { platform::appState().clear(); }

    Tmenu_F menu;
    std::vector<QString> opened;
};

enum class Side { Invoice, Instalment, Production };

// The main form's router of a side, as it runs when a screen of that side has closed handing
// nothing over.
void route(MenuThatRecords& m, Side side)
{
    switch (side) {
    case Side::Invoice: m.menu.acilacak_form(core::HandOff<InvoiceHandOff>{}); break;
    case Side::Instalment: m.menu.acilacak_taksit_formu(core::HandOff<InstalmentHandOff>{}); break;
    case Side::Production: m.menu.acilacak_uretim_formu(core::HandOff<ProductionHandOff>{}); break;
    }
}

// A screen of a side hands back a code by its number as its result, which the main form's router
// of that side is given.
void leaveAndRoute(MenuThatRecords& m, Side side, int number)
{
    switch (side) {
    case Side::Invoice: m.menu.acilacak_form({static_cast<InvoiceHandOff>(number), {}}); break;
    case Side::Instalment: m.menu.acilacak_taksit_formu({static_cast<InstalmentHandOff>(number), {}}); break;
    case Side::Production:
        m.menu.acilacak_uretim_formu(core::HandOff<ProductionHandOff>{static_cast<ProductionHandOff>(number)});
        break;
    }
}

} // namespace

// A screen that closes asking for another leaves that screen's name on its side; the user then sees
// the screen of the menu entry of that name, the same one whichever side asked for it.
TEST(HandOff, AScreenAskedForByNameOpensThroughItsMenuEntry)
{
    const struct {
        Side side;
        int code;
        const char* menuEntry;
    } cases[] = {
        {Side::Invoice, static_cast<int>(InvoiceHandOff::SalesInvoice), "Fatura|Satış Faturası"},
        {Side::Invoice, static_cast<int>(InvoiceHandOff::InvoiceLineReport), "Fatura|Fatura Hareket Raporu"},
        {Side::Invoice, static_cast<int>(InvoiceHandOff::InstalmentList), "Taksit|Taksit Listesi"},
        {Side::Invoice, static_cast<int>(InvoiceHandOff::ProductionInputsReport), "Üretim|Üretim Girdileri Raporu"},
        {Side::Instalment, static_cast<int>(InstalmentHandOff::InstalmentPurchase), "Taksit|Taksitli Alış"},
        {Side::Instalment, static_cast<int>(InstalmentHandOff::SalesInvoice), "Fatura|Satış Faturası"},
        {Side::Instalment, static_cast<int>(InstalmentHandOff::InvoiceList), "Fatura|Fatura Listesi"},
        {Side::Production, static_cast<int>(ProductionHandOff::Production), "Üretim|Üretim Yap"},
        {Side::Production, static_cast<int>(ProductionHandOff::ProductionList), "Üretim|Üretim Listesi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menuEntry);
        MenuThatRecords m;
        leaveAndRoute(m, c.side, c.code);
        EXPECT_EQ(m.opened, std::vector<QString>{QString::fromUtf8(c.menuEntry)});
    }
}

// Whatever number a side's slot holds, its screen (if any) opens once: the next activation of the
// main form finds the slot empty and opens nothing, so no screen comes back by itself. Numbers
// beyond the named ones open nothing at all.
TEST(HandOff, EveryCodeOpensAtMostOneScreenOnceAndUnknownOnesNone)
{
    for (const Side side : {Side::Invoice, Side::Instalment, Side::Production}) {
        MenuThatRecords m;
        for (int number = -2; number <= 40; ++number) {
            SCOPED_TRACE(testing::Message() << "side " << static_cast<int>(side) << " number " << number);
            m.opened.clear();
            leaveAndRoute(m, side, number);
            EXPECT_LE(m.opened.size(), 1u);
            if (number < 0 || number > 24) {
                EXPECT_TRUE(m.opened.empty());
            }
            const std::size_t before = m.opened.size();
            route(m, side);
            EXPECT_EQ(m.opened.size(), before);
        }
    }
}

namespace {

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

// The record a closing screen hands over reaches the command of the screen its code opens, through
// that item's see-right; the user's own click on the item gives it no record.
TEST(HandOff, TheRecordHandedOverReachesTheScreenOpenedAndAClickGivesNone)
{
    platform::appState().clear();
    Tmenu_F menu;
    std::vector<core::OpenRequest> received;
    menu.setCommand(QStringLiteral("FaturaListesi1"),
                    Tmenu_F::Command([&received](const core::OpenRequest& request) { received.push_back(request); }));
    menu.setCommand(QStringLiteral("aksitliSat1"),
                    Tmenu_F::Command([&received](const core::OpenRequest& request) { received.push_back(request); }));
    menu.setCommand(QStringLiteral("retimListesi1"),
                    Tmenu_F::Command([&received](const core::OpenRequest& request) { received.push_back(request); }));

    menu.acilacak_taksit_formu(core::HandOff<InstalmentHandOff>{InstalmentHandOff::InvoiceList, {.invoice = 4711}});
    menu.acilacak_form(core::HandOff<InvoiceHandOff>{InvoiceHandOff::InstalmentSale, {.invoice = 12}});
    menu.acilacak_uretim_formu(core::HandOff<ProductionHandOff>{ProductionHandOff::ProductionList, {.production = 9}});
    menu.acilacak_form(core::HandOff<InvoiceHandOff>{InvoiceHandOff::None, {.invoice = 13}});
    menu.action(QStringLiteral("FaturaListesi1"))->trigger();

    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[0].invoice, 4711);
    EXPECT_EQ(received[1].invoice, 12);
    EXPECT_EQ(received[1].plan, 0);
    EXPECT_EQ(received[2].production, 9);
    EXPECT_EQ(received[3].invoice, 0);
    EXPECT_EQ(received[3].production, 0);
    platform::appState().clear();
}
