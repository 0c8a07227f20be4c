#include "production/forms/production_screens.h"

#include <QApplication>
#include <optional>

#include "accounts/forms/accounts_screens.h"
#include "core/data/data_modules.h"
#include "core/data/table_groups.h"
#include "core/forms/Menu_U.h"
#include "core/startup/globals.h"
#include "production/forms/Tek_raporlar_F.h"
#include "production/forms/Tru_hrk_F.h"
#include "production/forms/Tru_lst_F.h"
#include "production/forms/Tu_grup_F.h"
#include "production/forms/Tur_plan_F.h"
#include "production/forms/Tu_sts_F.h"
#include "production/production_flags.h"
#include "stock/forms/stock_screens.h"

namespace production {

namespace {

Tu_sts_F::Hooks screenHooks()
{
    auto active = [] { return QApplication::activeModalWidget(); };
    Tu_sts_F::Hooks hooks;
    hooks.stockFinder = [active] { return stock::runStockFinder(active()); };
    hooks.stockScanner = [active](const QString& scanned) { return stock::runStockScanner(scanned, active()); };
    hooks.accountFinder = [active] { return accounts::findAccount(active()); };
    hooks.stockCard = [active] { stock::openStockCard(active()); };
    hooks.accountCard = [active] { accounts::openAccountCard(active()); };
    hooks.currencyCard = [active] { accounts::openCurrencyCard(active()); };
    hooks.variantPicker = [active] { stock::runVariantPicker(active()); };
    return hooks;
}

// Opens the production screen modally with the production tables open (subcontracted and as an
// order when asked), then follows the hand-off code the screen left.
void openProductionScreen(Tmenu_F& menu, bool subcontract, bool order)
{
    core::uretim_tablolarini_ac(core::Data());
    core::ProductionHandOff handOff = core::ProductionHandOff::None;
    {
        Tu_sts_F screen(core::Data(), screenHooks(), {.subcontract = subcontract, .order = order}, &menu);
        screen.exec();
        handOff = screen.handOff();
    }
    menu.acilacak_uretim_formu(handOff);
}

// The production list in one of its modes; the production it hands over opens after it closed.
void openProductionList(Tmenu_F& menu, Tru_lst_F::Mode mode)
{
    core::uretim_tablolarini_ac(core::Data());
    core::ProductionHandOff handOff = core::ProductionHandOff::None;
    {
        auto active = [] { return QApplication::activeModalWidget(); };
        Tru_lst_F::Hooks hooks;
        hooks.stockCard = [active] { stock::openStockCard(active()); };
        hooks.stockFinder = [active] { return stock::runStockFinder(active()); };
        hooks.accountFinder = [active] { return accounts::findAccount(active()); };
        Tru_lst_F list(core::Data(), mode, hooks, &menu);
        list.exec();
        handOff = list.handOff();
    }
    // A partial production is asked for only with the production screen to open.
    if (handOff != core::ProductionHandOff::Production)
        platform::appState().setFlag(parcali_uretim_baslatilacak, false);
    menu.acilacak_uretim_formu(handOff);
}

// The production inputs report; the production it hands over opens after it closed.
void openInputsReport(Tmenu_F& menu)
{
    core::uretim_tablolarini_ac(core::Data());
    core::ProductionHandOff handOff = core::ProductionHandOff::None;
    {
        auto active = [] { return QApplication::activeModalWidget(); };
        Tru_hrk_F::Hooks hooks;
        hooks.stockCard = [active] { stock::openStockCard(active()); };
        hooks.movementForm = [active] { stock::openMovementForm(active()); };
        hooks.stockFinder = [active] { return stock::runStockFinder(active()); };
        Tru_hrk_F report(core::Data(), hooks, &menu);
        report.exec();
        handOff = report.handOff();
    }
    menu.acilacak_uretim_formu(handOff);
}

} // namespace

void installProductionScreens(Tmenu_F& menu)
{
    menu.setCommand(QStringLiteral("retimYap1"), [&menu] { openProductionScreen(menu, false, false); });
    menu.setCommand(QStringLiteral("FasonretimYaptr1"), [&menu] { openProductionScreen(menu, true, false); });
    menu.setCommand(QStringLiteral("retimSipariiYap1"), [&menu] { openProductionScreen(menu, false, true); });
    menu.setCommand(QStringLiteral("FasonretimSipariiVer1"), [&menu] { openProductionScreen(menu, true, true); });
    // The stock card's "Üretiminde Kullanılacak Malzemeler": the bill of its current card.
    stock::setBillOfMaterialsOpener([](QWidget* parent) {
        Tur_plan_F::Hooks hooks;
        hooks.stockFinder = [] { return stock::runStockFinder(QApplication::activeModalWidget()); };
        Tur_plan_F editor(core::Data(), hooks, parent);
        editor.exec();
    });
    menu.setCommand(QStringLiteral("retimListesi1"), [&menu] { openProductionList(menu, Tru_lst_F::Mode::List); });
    menu.setCommand(QStringLiteral("retimSiparileriListesi1"),
                    [&menu] { openProductionList(menu, Tru_lst_F::Mode::Orders); });
    menu.setCommand(QStringLiteral("ParalretimOlutur1"),
                    [&menu] { openProductionList(menu, Tru_lst_F::Mode::Picker); });
    menu.setCommand(QStringLiteral("retimHareketRaporu1"), [&menu] { openInputsReport(menu); });
    menu.setCommand(QStringLiteral("SipariSonular1"), [&menu] { siparis_sonuclarini_goster(core::Data(), &menu); });
    menu.setCommand(QStringLiteral("UretimGruplar1"), [&menu] {
        Tu_grup_F groups(core::Data(), &menu);
        groups.exec();
    });
}

} // namespace production
