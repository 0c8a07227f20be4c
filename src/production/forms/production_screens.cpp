#include "production/forms/production_screens.h"

#include <QApplication>
#include <optional>

#include "accounts/forms/accounts_screens.h"
#include "core/data/data_modules.h"
#include "core/data/table_groups.h"
#include "core/forms/Menu_U.h"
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
    {
        std::optional<platform::FlagGuard> subcontracted;
        std::optional<platform::FlagGuard> ordered;
        if (subcontract)
            subcontracted.emplace(fason_uretim_modu);
        if (order)
            ordered.emplace(uretim_siparisi_istegi);
        Tu_sts_F screen(core::Data(), screenHooks(), &menu);
        screen.exec();
    }
    menu.acilacak_uretim_formu();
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
    menu.setCommand(QStringLiteral("UretimGruplar1"), [&menu] {
        Tu_grup_F groups(core::Data(), &menu);
        groups.exec();
    });
}

} // namespace production
