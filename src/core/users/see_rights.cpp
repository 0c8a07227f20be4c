/*
 * Maps each menu command to the see-right of its menu, with the commands of one menu grouped on
 * one return.
 */
#include "core/users/see_rights.h"

namespace core {

QString seeRightOf(MenuCommand command)
{
    switch (command) {
    case MenuCommand::SalesInvoice:
    case MenuCommand::PurchaseInvoice:
    case MenuCommand::InvoiceList:
    case MenuCommand::InvoiceLineReport: return QStringLiteral("F_G");
    case MenuCommand::InstalmentSale:
    case MenuCommand::InstalmentPurchase:
    case MenuCommand::InstalmentList:
    case MenuCommand::InstalmentReport: return QStringLiteral("T_G");
    case MenuCommand::Production:
    case MenuCommand::ProductionSplit:
    case MenuCommand::ProductionList:
    case MenuCommand::ProductionInputsReport: return QStringLiteral("U_G");
    }
    // The switch has no default, so a compiler can warn about an enumerator without a case; a
    // value that matches none gives an empty name.
    return {};
}

} // namespace core
