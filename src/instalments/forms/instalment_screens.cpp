#include "instalments/forms/instalment_screens.h"

#include <QApplication>
#include <memory>
#include <optional>
#include <type_traits>

#include "accounts/forms/accounts_screens.h"
#include "core/data/data_modules.h"
#include "core/data/table_groups.h"
#include "core/forms/Menu_U.h"
#include "instalments/forms/Tt_grup_F.h"
#include "instalments/forms/instalment_screen.h"
#include "instalments/forms/rt_hrk_U.h"
#include "instalments/forms/rt_kfl_U.h"
#include "instalments/forms/rt_lst_U.h"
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

// Opens a side's screen modally with the instalment tables at hand, on what the screen before it
// handed over, then follows the hand-off the screen hands back.
void openInstalmentScreen(Tmenu_F& menu, InstalmentScreen::Side side, const core::OpenRequest& request)
{
    core::modul_tablolarini_ac(core::Data(), QString::fromUtf8(core::kGroupInstalments));
    core::HandOff<core::InstalmentHandOff> handOff;
    {
        InstalmentScreen screen(core::Data(), side, screenHooks(menu), &menu, request);
        screen.exec();
        handOff = screen.handOff();
    }
    menu.acilacak_taksit_formu(handOff);
}

InstalmentReport::Hooks reportHooks()
{
    auto active = [] { return QApplication::activeModalWidget(); };
    InstalmentReport::Hooks hooks;
    hooks.accountFinder = [active] { return accounts::findAccount(active()); };
    hooks.accountCard = [active] { accounts::openAccountCard(active()); };
    return hooks;
}

// Opens a report modally with the instalment tables at hand (a plan list standing on the plan
// handed over), then follows the hand-off the report hands back ("T&aksit": the plan's instalment
// screen).
template <class Report>
void openInstalmentReport(Tmenu_F& menu, const core::OpenRequest& request = {}, bool unpaid = false)
{
    core::modul_tablolarini_ac(core::Data(), QString::fromUtf8(core::kGroupInstalments));
    core::HandOff<core::InstalmentHandOff> handOff;
    {
        auto open = [&] {
            if constexpr (std::is_same_v<Report, Trt_hrk_F>)
                return std::make_unique<Report>(core::Data(), reportHooks(), &menu,
                                                unpaid ? Trt_hrk_F::Listing::Unpaid : Trt_hrk_F::Listing::All);
            else
                return std::make_unique<Report>(core::Data(), reportHooks(), &menu, request.plan);
        };
        const std::unique_ptr<Report> screen = open();
        screen->exec();
        handOff = screen->handOff();
    }
    menu.acilacak_taksit_formu(handOff);
}

} // namespace

void installInstalmentScreens(Tmenu_F& menu)
{
    using Request = core::OpenRequest;
    menu.setCommand(QStringLiteral("aksitliSat1"), [&menu](const Request& request) {
        openInstalmentScreen(menu, InstalmentScreen::Side::Sale, request);
    });
    menu.setCommand(QStringLiteral("aksitliAl1"), [&menu](const Request& request) {
        openInstalmentScreen(menu, InstalmentScreen::Side::Purchase, request);
    });
    menu.setCommand(QStringLiteral("aksitListesi1"),
                    [&menu](const Request& request) { openInstalmentReport<Trt_lst_F>(menu, request); });
    menu.setCommand(QStringLiteral("aksitHrktRaporu1"), [&menu] { openInstalmentReport<Trt_hrk_F>(menu); });
    menu.setCommand(QStringLiteral("denmeyenTaksitHareketleri1"),
                    [&menu] { openInstalmentReport<Trt_hrk_F>(menu, {}, true); });
    menu.setCommand(QStringLiteral("KefilRaporu1"),
                    [&menu](const Request& request) { openInstalmentReport<Trt_kfl_F>(menu, request); });
    // The group screen does not open the instalment tables.
    menu.setCommand(QStringLiteral("TaksitGruplari1"), [&menu] {
        Tt_grup_F groups(core::Data(), &menu);
        groups.exec();
    });
    // The account movement screen's "Taksit" hands its account over to the sale screen (not while
    // a sale screen is already open below it).
    accounts::setInstalmentSaleOpener([&menu](double account) {
        if (!ui::isShown(taksitli_satis_ekrani))
            menu.runItem(QStringLiteral("aksitliSat1"), {.account = account});
    });
}

} // namespace instalments
