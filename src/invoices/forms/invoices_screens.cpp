#include "invoices/forms/invoices_screens.h"

#include "core/forms/Menu_U.h"

namespace invoices {

void installInvoiceScreens(Tmenu_F& menu)
{
    (void)menu;
}

} // namespace invoices
