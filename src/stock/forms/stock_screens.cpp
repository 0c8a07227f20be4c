#include "stock/forms/stock_screens.h"

#include "core/forms/Menu_U.h"

namespace stock {

void installStockScreens(Tmenu_F& menu)
{
    (void)menu;
}

} // namespace stock
