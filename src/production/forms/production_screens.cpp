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
#include "stock/forms/stock_screens.h"

namespace production {

namespace {

Tu_sts_F::Hooks screenHooks()
{
    auto active = [] { return QApplication::activeModalWidget(); };
    Tu_sts_F::Hooks hooks;
    hooks.stockFinder = [active] { return stock::runStockFinder(active()).chosen; };
    hooks.stockScanner = [active](const QString& scanned) { return stock::runStockScanner(scanned, active()); };
    hooks.accountFinder = [active] { return accounts::findAccount(active()); };
    hooks.stockCard = [active] { stock::openStockCard(active()); };
    hooks.accountCard = [active] { accounts::openAccountCard(active()); };
    hooks.currencyCard = [active] { accounts::openCurrencyCard(active()); };
    hooks.variantPicker = [active](stock::ProductionRow row) { stock::runVariantPicker(active(), row); };
    return hooks;
}

// Opens the production screen modally with the production tables open (subcontracted and as an
// order when asked, standing on the production handed over), then follows the hand-off the screen
// hands back.
void openProductionScreen(Tmenu_F& menu, Tu_sts_F::Opening opening)
{
    core::uretim_tablolarini_ac(core::Data());
    core::HandOff<core::ProductionHandOff> handOff;
    {
        Tu_sts_F screen(core::Data(), screenHooks(), opening, &menu);
        screen.exec();
        handOff = screen.handOff();
    }
    menu.acilacak_uretim_formu(handOff);
}

// The production list in one of its modes, standing on the production handed over; the production
// it hands over opens after it closed.
void openProductionList(Tmenu_F& menu, Tru_lst_F::Mode mode, const core::OpenRequest& request = {})
{
    core::uretim_tablolarini_ac(core::Data());
    core::HandOff<core::ProductionHandOff> handOff;
    {
        auto active = [] { return QApplication::activeModalWidget(); };
        Tru_lst_F::Hooks hooks;
        hooks.stockCard = [active] { stock::openStockCard(active()); };
        hooks.stockFinder = [active] { return stock::runStockFinder(active()).chosen; };
        hooks.accountFinder = [active] { return accounts::findAccount(active()); };
        Tru_lst_F list(core::Data(), mode, hooks, request.production, &menu);
        list.exec();
        handOff = list.handOff();
    }
    menu.acilacak_uretim_formu(handOff);
}

// The production inputs report; the production it hands over opens after it closed.
void openInputsReport(Tmenu_F& menu)
{
    core::uretim_tablolarini_ac(core::Data());
    core::HandOff<core::ProductionHandOff> handOff;
    {
        auto active = [] { return QApplication::activeModalWidget(); };
        Tru_hrk_F::Hooks hooks;
        hooks.stockCard = [active] { stock::openStockCard(active()); };
        hooks.movementForm = [active] { stock::openMovementForm(active()); };
        hooks.stockFinder = [active] { return stock::runStockFinder(active()).chosen; };
        Tru_hrk_F report(core::Data(), hooks, &menu);
        report.exec();
        handOff = report.handOff();
    }
    menu.acilacak_uretim_formu(handOff);
}

} // namespace

void installProductionScreens(Tmenu_F& menu)
{
    // "Üretim Yap" is also where a list or report hands a production over (with the order picker's
    // request for a partial production of it).
    menu.setCommand(QStringLiteral("retimYap1"), Tmenu_F::Command([&menu](const core::OpenRequest& request) {
                        openProductionScreen(menu, {.production = request.production,
                                                    .partialProduction = request.partialProduction});
                    }));
    menu.setCommand(QStringLiteral("FasonretimYaptr1"), [&menu] { openProductionScreen(menu, {.subcontract = true}); });
    menu.setCommand(QStringLiteral("retimSipariiYap1"), [&menu] { openProductionScreen(menu, {.order = true}); });
    menu.setCommand(QStringLiteral("FasonretimSipariiVer1"),
                    [&menu] { openProductionScreen(menu, {.subcontract = true, .order = true}); });
    // The stock card's "Üretiminde Kullanılacak Malzemeler": the bill of its current card.
    stock::setBillOfMaterialsOpener([](QWidget* parent) {
        Tur_plan_F::Hooks hooks;
        hooks.stockFinder = [] { return stock::runStockFinder(QApplication::activeModalWidget()).chosen; };
        Tur_plan_F editor(core::Data(), hooks, parent);
        editor.exec();
    });
    // The production screen's "Üretim Listesi" sends the user back to the list on its production.
    menu.setCommand(QStringLiteral("retimListesi1"), Tmenu_F::Command([&menu](const core::OpenRequest& request) {
                        openProductionList(menu, Tru_lst_F::Mode::List, request);
                    }));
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
