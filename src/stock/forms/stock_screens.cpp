#include "stock/forms/stock_screens.h"

#include <QApplication>
#include <QPointer>

#include "core/data/data_modules.h"
#include "core/forms/Menu_U.h"
#include "stock/forms/s_brm_U.h"
#include "stock/forms/s_fire_U.h"
#include "stock/forms/s_grup_U.h"
#include "stock/forms/s_hrkt_U.h"
#include "stock/forms/s_kart_U.h"
#include "stock/forms/s_klt_U.h"
#include "stock/forms/s_tptn_U.h"
#include "stock/forms/s_tur_U.h"

namespace stock {

namespace {

QPointer<Tmenu_F> mainMenu;

// The main menu's currency card, when the program offers it.
std::function<void()> currencyCard()
{
    if (mainMenu && mainMenu->hasCommand(QStringLiteral("DvizKayd1")))
        return [] { mainMenu->runItem(QStringLiteral("DvizKayd1")); };
    return {};
}

// The screens of other parts of the program that the stock card reaches, as far as the program
// offers them.
Ts_kart_F::Hooks cardHooks()
{
    Ts_kart_F::Hooks hooks;
    hooks.currencyCard = currencyCard();
    hooks.movementForm = [] { openMovementForm(QApplication::activeModalWidget()); };
    hooks.scrapDepots = [] {
        Ts_fire_F scrap(core::Data(), QApplication::activeModalWidget());
        scrap.exec();
    };
    return hooks;
}

template <typename Form>
void openModal(QWidget* parent)
{
    Form form(core::Data(), parent);
    form.exec();
}

} // namespace

void openMovementForm(QWidget* parent)
{
    Ts_hrkt_F::Hooks hooks;
    hooks.stockCard = [] { openStockCard(QApplication::activeModalWidget()); };
    hooks.currencyCard = currencyCard();
    Ts_hrkt_F form(core::Data(), hooks, parent);
    form.exec();
}

void openStockCard(QWidget* parent)
{
    Ts_kart_F card(core::Data(), cardHooks(), parent);
    card.exec();
}

void installStockScreens(Tmenu_F& menu)
{
    mainMenu = &menu;
    menu.setCommand(QStringLiteral("StokKartKaydi1"), [&menu] { openStockCard(&menu); });
    menu.setCommand(QStringLiteral("StokGrupKayd1"), [&menu] { openModal<Ts_grup_F>(&menu); });
    menu.setCommand(QStringLiteral("StokBirimleri1"), [&menu] { openModal<Ts_brm_F>(&menu); });
    menu.setCommand(QStringLiteral("Stok2"), [&menu] { openModal<Ts_tur_F>(&menu); });
    menu.setCommand(QStringLiteral("Stok3"), [&menu] { openModal<Ts_klt_F>(&menu); });
    menu.setCommand(QStringLiteral("optanclar1"), [&menu] { openModal<Ts_tptn_F>(&menu); });
}

} // namespace stock
