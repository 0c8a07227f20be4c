#include "accounts/forms/c_hkur_U.h"

#include "accounts/counter_values.h"
#include "core/data/data_modules.h"

namespace {

core::MovementRateWindow::Spec spec(core::TData& data, std::function<void()> currencyCard)
{
    core::MovementRateWindow::Spec spec;
    spec.formName = "c_hkur_F";
    spec.source = "c_hrkt_S";
    spec.takeRatesAt = [&data](const QDate& date, const QTime& time) {
        accounts::takeMovementRatesAt(data.c_hrkt(), date, time);
    };
    spec.takeRatesOfMovement = [&data] { accounts::takeMovementRatesOfItsMoment(data.c_hrkt()); };
    spec.currencyCard = std::move(currencyCard);
    return spec;
}

} // namespace

Tc_hkur_F::Tc_hkur_F(core::TData& data, std::function<void()> currencyCard, QWidget* parent)
    : core::MovementRateWindow(data, spec(data, std::move(currencyCard)), parent)
{
}
