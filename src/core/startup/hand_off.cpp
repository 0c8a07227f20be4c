#include "core/startup/hand_off.h"

#include <utility>

namespace core {

namespace {

std::optional<MenuCommand> productionCommand(int code)
{
    switch (code) {
    case 21: return MenuCommand::Production;
    case 22: return MenuCommand::ProductionSplit;
    case 23: return MenuCommand::ProductionList;
    case 24: return MenuCommand::ProductionInputsReport;
    default: return std::nullopt;
    }
}

} // namespace

std::optional<MenuCommand> routeInvoiceSide(int& code)
{
    const int pending = std::exchange(code, 0);
    switch (pending) {
    case 1: return MenuCommand::SalesInvoice;
    case 2: return MenuCommand::PurchaseInvoice;
    case 3: return MenuCommand::InvoiceList;
    case 4:
    case 5:
    case 6: return MenuCommand::InvoiceLineReport;
    case 11: return MenuCommand::InstalmentSale;
    case 12: return MenuCommand::InstalmentPurchase;
    case 13: return MenuCommand::InstalmentList;
    case 14: return MenuCommand::InstalmentReport;
    default: return productionCommand(pending);
    }
}

std::optional<MenuCommand> routeInstalmentSide(int& code)
{
    switch (std::exchange(code, 0)) {
    case 1: return MenuCommand::InstalmentSale;
    case 2: return MenuCommand::InstalmentPurchase;
    case 3: return MenuCommand::InstalmentList;
    case 4: return MenuCommand::InstalmentReport;
    case 11: return MenuCommand::SalesInvoice;
    case 12: return MenuCommand::PurchaseInvoice;
    case 13: return MenuCommand::InvoiceList;
    case 14: return MenuCommand::InvoiceLineReport;
    default: return std::nullopt;
    }
}

std::optional<MenuCommand> routeProductionSide(int& code)
{
    return productionCommand(std::exchange(code, 0));
}

} // namespace core
