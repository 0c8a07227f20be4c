/*
 * Fills the setup of the shared rate window for a stock movement and passes it to
 * core::RateScreen.
 */
#include "stock/forms/s_hkur_U.h"

#include "core/data/data_modules.h"
#include "core/settings/company_settings.h"
#include "stock/movement_entry.h"

namespace {

core::RateScreen::Setup windowPlan(core::TData& data, std::function<void()> currencyCard)
{
    core::RateScreen::Setup plan;
    plan.objectName = QStringLiteral("s_hkur_F");
    plan.sourceName = QStringLiteral("s_hrkt_S");
    plan.ownSymbol = core::ownCurrencySettings(data.i_ayar()).symbol;
    // Given a moment, the rates of that date and time are taken, otherwise the movement's own.
    // data is captured by reference and must outlive the window.
    plan.takeRates = [&data](std::optional<QDateTime> moment) {
        if (moment)
            stock::takeRatesAt(data, moment->date(), moment->time());
        else
            stock::takeRatesOfMovement(data);
    };
    plan.currencyCard = std::move(currencyCard);
    return plan;
}

} // namespace

Ts_hkur_F::Ts_hkur_F(core::TData& data, std::function<void()> currencyCard, QWidget* parent)
    : core::RateScreen(data, windowPlan(data, std::move(currencyCard)), parent)
{
}
