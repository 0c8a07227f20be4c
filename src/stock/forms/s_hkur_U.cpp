#include "stock/forms/s_hkur_U.h"

#include "core/data/data_modules.h"
#include "stock/movement_entry.h"

namespace {

core::MovementRateWindow::Setup windowPlan(core::TData& data, std::function<void()> currencyCard)
{
    core::MovementRateWindow::Setup plan;
    plan.formName = "s_hkur_F";
    plan.source = "s_hrkt_S";
    plan.takeRatesAt = [&data](const QDate& date, const QTime& time) { stock::takeRatesAt(data, date, time); };
    plan.takeRatesOfMovement = [&data] { stock::takeRatesOfMovement(data); };
    plan.currencyCard = std::move(currencyCard);
    return plan;
}

} // namespace

Ts_hkur_F::Ts_hkur_F(core::TData& data, std::function<void()> currencyCard, QWidget* parent)
    : core::MovementRateWindow(data, windowPlan(data, std::move(currencyCard)), parent)
{
}
