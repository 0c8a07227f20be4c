#include "instalments/forms/instalment_screens.h"

#include <QApplication>

#include "accounts/forms/accounts_screens.h"
#include "core/data/data_modules.h"
#include "core/data/table_groups.h"
#include "core/forms/Menu_U.h"
#include "instalments/forms/instalment_screen.h"
#include "instalments/instalment_flags.h"
#include "platform/app_state.h"

namespace instalments {

namespace {

InstalmentScreen::Hooks screenHooks(Tmenu_F& menu)
{
    auto active = [] { return QApplication::activeModalWidget(); };
    InstalmentScreen::Hooks hooks;
    hooks.accountFinder = [active] { return accounts::findAccount(active()); };
    hooks.accountCard = [active] { accounts::openAccountCard(active()); };
    hooks.accountMovement = [active] { accounts::openMovementScreen(active(), false); };
    hooks.instalmentList = menu.hasCommand(QStringLiteral("aksitListesi1"));
    return hooks;
}

// Opens a side's screen modally with the instalment tables at hand, then follows the hand-off
// code the screen left.
void openInstalmentScreen(Tmenu_F& menu, InstalmentScreen::Side side)
{
    core::modul_tablolarini_ac(core::Data(), QString::fromUtf8(core::kGroupInstalments));
    {
        InstalmentScreen screen(core::Data(), side, screenHooks(menu), &menu);
        screen.exec();
    }
    menu.acilacak_taksit_formu();
}

} // namespace

void installInstalmentScreens(Tmenu_F& menu)
{
    menu.setCommand(QStringLiteral("aksitliSat1"), [&menu] { openInstalmentScreen(menu, InstalmentScreen::Side::Sale); });
    menu.setCommand(QStringLiteral("aksitliAl1"),
                    [&menu] { openInstalmentScreen(menu, InstalmentScreen::Side::Purchase); });
    // The account movement screen's "Taksit" hands its account over to the sale screen (not while
    // a sale screen is already open below it).
    accounts::setInstalmentSaleOpener([&menu] {
        if (!platform::appState().flag(taksitli_satis_acik))
            menu.runItem(QStringLiteral("aksitliSat1"));
    });
}

} // namespace instalments
