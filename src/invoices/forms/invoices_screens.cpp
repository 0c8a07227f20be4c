#include "invoices/forms/invoices_screens.h"

#include <QApplication>

#include "accounts/forms/accounts_screens.h"
#include "core/forms/Menu_U.h"
#include "invoices/account_into_invoice.h"
#include "stock/forms/stock_screens.h"

namespace invoices {

void installInvoiceScreens(Tmenu_F& menu)
{
    (void)menu;
    // The account and the stock of an invoice are picked through the program's finders.
    setInvoicePickers({[] { return accounts::findAccount(QApplication::activeModalWidget()); },
                       [](const std::optional<QString>& scanned) {
                           QWidget* parent = QApplication::activeModalWidget();
                           return scanned ? stock::runStockScanner(*scanned, parent) : stock::runStockFinder(parent);
                       }});
}

} // namespace invoices
