// The openers of the cash book and the balances list, and their menu commands.

#include <QApplication>
#include <optional>

#include "accounts/account_flags.h"
#include "accounts/forms/accounts_screens.h"
#include "accounts/forms/rc_bky_U.h"
#include "accounts/forms/rk_hrk_U.h"
#include "core/data/data_modules.h"
#include "core/forms/sifre_U.h"
#include "core/forms/Menu_U.h"

namespace accounts {

namespace {

QWidget* activeParent()
{
    return QApplication::activeModalWidget();
}

} // namespace

void openCashBook(QWidget* parent, bool today)
{
    Trk_hrk_F::Hooks hooks;
    hooks.accountCard = [] { openAccountCard(activeParent()); };
    hooks.movementForm = [] { openMovementScreen(activeParent(), true); };
    hooks.finder = [] { return findAccount(activeParent()); };
    Trk_hrk_F book(core::Data(), hooks, today ? Trk_hrk_F::Mode::Today : Trk_hrk_F::Mode::Report, parent);
    book.exec();
}

void openBalancesList(QWidget* parent)
{
    Trc_bky_F::Hooks hooks;
    hooks.accountCard = [] { openAccountCard(activeParent()); };
    hooks.balanceCard = [] { openBalanceCard(activeParent()); };
    hooks.finder = [] { return findAccount(activeParent()); };
    hooks.administratorCheck = [] { return core::administratorCheck(core::Data(), activeParent()); };
    hooks.statement = [](bool serial) { openStatement(activeParent(), serial); };
    Trc_bky_F list(core::Data(), hooks, parent);
    list.exec();
}

void installCashBookScreens(Tmenu_F& menu)
{
    menu.setCommand(QStringLiteral("BakiyelerListesi2"), [&menu] { openBalancesList(&menu); });
    menu.setCommand(QStringLiteral("KasaHareketRaporu1"), [&menu] { openCashBook(&menu, false); });
    menu.setCommand(QStringLiteral("gunluk_kasa"), [&menu] { openCashBook(&menu, true); });
}

} // namespace accounts
