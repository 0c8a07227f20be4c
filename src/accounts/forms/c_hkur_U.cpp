#include "accounts/forms/c_hkur_U.h"

#include "accounts/counter_values.h"
#include "core/data/data_modules.h"

namespace {

core::MovementRateWindow::Setup windowPlan(core::TData& data, std::function<void()> currencyCard)
{
    core::MovementRateWindow::Setup plan;
    plan.formName = "c_hkur_F";
    plan.source = "c_hrkt_S";
    plan.takeRatesAt = [&data](const QDate& date, const QTime& time) {
        accounts::takeMovementRatesAt(data.c_hrkt(), date, time);
    };
    plan.takeRatesOfMovement = [&data] { accounts::takeMovementRatesOfItsMoment(data.c_hrkt()); };
    plan.currencyCard = std::move(currencyCard);
    return plan;
}

} // namespace

Tc_hkur_F::Tc_hkur_F(core::TData& data, std::function<void()> currencyCard, QWidget* parent)
    : core::MovementRateWindow(data, windowPlan(data, std::move(currencyCard)), parent)
{
}
