/*
 * Translates the number a closing screen leaves behind into the menu command to run next. Each
 * router swaps its caller's variable to None first and then decides on the value it took out, so a
 * second call without a new code yields nullopt. The invoice and production sides share one
 * mapping for the production screens, while the instalment side has no production codes.
 */
#include "core/startup/hand_off.h"

#include <utility>

namespace core {

namespace {

// Takes a plain int so that both enumerations can use it; this works because 21 to 24 name the
// same production screens in each, and those numbers must stay equal.
std::optional<MenuCommand> productionCommand(int code)
{
    switch (static_cast<ProductionHandOff>(code)) {
    case ProductionHandOff::Production: return MenuCommand::Production;
    case ProductionHandOff::ProductionSplit: return MenuCommand::ProductionSplit;
    case ProductionHandOff::ProductionList: return MenuCommand::ProductionList;
    case ProductionHandOff::ProductionInputsReport: return MenuCommand::ProductionInputsReport;
    case ProductionHandOff::None: break;
    }
    return std::nullopt;
}

// The two further numbers the invoice side has always read as its line report.
constexpr int kInvoiceLineReportAlso[] = {5, 6};

} // namespace

std::optional<MenuCommand> routeInvoiceSide(InvoiceHandOff& code)
{
    const InvoiceHandOff pending = std::exchange(code, InvoiceHandOff::None);
    switch (pending) {
    case InvoiceHandOff::SalesInvoice: return MenuCommand::SalesInvoice;
    case InvoiceHandOff::PurchaseInvoice: return MenuCommand::PurchaseInvoice;
    case InvoiceHandOff::InvoiceList: return MenuCommand::InvoiceList;
    case InvoiceHandOff::InvoiceLineReport: return MenuCommand::InvoiceLineReport;
    case InvoiceHandOff::InstalmentSale: return MenuCommand::InstalmentSale;
    case InvoiceHandOff::InstalmentPurchase: return MenuCommand::InstalmentPurchase;
    case InvoiceHandOff::InstalmentList: return MenuCommand::InstalmentList;
    case InvoiceHandOff::InstalmentReport: return MenuCommand::InstalmentReport;
    case InvoiceHandOff::Production:
    case InvoiceHandOff::ProductionSplit:
    case InvoiceHandOff::ProductionList:
    case InvoiceHandOff::ProductionInputsReport: return productionCommand(static_cast<int>(pending));
    case InvoiceHandOff::None: break;
    }
    // 5 and 6 have no enumerator, so they match no case above and arrive here: a code holding 5
    // ends as InvoiceLineReport, while 7 or None goes on to nullopt.
    for (const int also : kInvoiceLineReportAlso)
        if (static_cast<int>(pending) == also)
            return MenuCommand::InvoiceLineReport;
    return std::nullopt;
}

std::optional<MenuCommand> routeInstalmentSide(InstalmentHandOff& code)
{
    switch (std::exchange(code, InstalmentHandOff::None)) {
    case InstalmentHandOff::InstalmentSale: return MenuCommand::InstalmentSale;
    case InstalmentHandOff::InstalmentPurchase: return MenuCommand::InstalmentPurchase;
    case InstalmentHandOff::InstalmentList: return MenuCommand::InstalmentList;
    case InstalmentHandOff::InstalmentReport: return MenuCommand::InstalmentReport;
    case InstalmentHandOff::SalesInvoice: return MenuCommand::SalesInvoice;
    case InstalmentHandOff::PurchaseInvoice: return MenuCommand::PurchaseInvoice;
    case InstalmentHandOff::InvoiceList: return MenuCommand::InvoiceList;
    case InstalmentHandOff::InvoiceLineReport: return MenuCommand::InvoiceLineReport;
    case InstalmentHandOff::None: break;
    }
    return std::nullopt;
}

std::optional<MenuCommand> routeProductionSide(ProductionHandOff& code)
{
    // An unlisted number such as 5 gives nullopt here, because the extra line-report numbers are
    // checked on the invoice side only.
    return productionCommand(static_cast<int>(std::exchange(code, ProductionHandOff::None)));
}

} // namespace core
