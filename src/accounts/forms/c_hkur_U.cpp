/*
 * Sets up the shared rate window for the current account movement; windowPlan() supplies the texts
 * and callbacks, and the base class does the rest.
 */
#include "accounts/forms/c_hkur_U.h"

#include "accounts/counter_values.h"
#include "core/data/data_modules.h"
#include "core/settings/company_settings.h"

namespace {

core::RateScreen::Setup windowPlan(core::TData& data, std::function<void()> currencyCard)
{
    core::RateScreen::Setup plan;
    plan.objectName = QStringLiteral("c_hkur_F");
    plan.sourceName = QStringLiteral("c_hrkt_S");
    plan.ownSymbol = core::ownCurrencySettings(data.i_ayar()).symbol;
    // A given moment decides which rates are taken; without one the movement's own moment does.
    // `data` is captured by reference and must outlive the window.
    plan.takeRates = [&data](std::optional<QDateTime> moment) {
        if (moment)
            accounts::takeMovementRatesAt(data.c_hrkt(), moment->date(), moment->time());
        else
            accounts::takeMovementRatesOfItsMoment(data.c_hrkt());
    };
    plan.currencyCard = std::move(currencyCard);
    return plan;
}

} // namespace

Tc_hkur_F::Tc_hkur_F(core::TData& data, std::function<void()> currencyCard, QWidget* parent)
    : core::RateScreen(data, windowPlan(data, std::move(currencyCard)), parent)
{
}
