#include "stock/forms/s_hkur_U.h"

#include "core/data/data_modules.h"
#include "stock/movement_entry.h"

namespace {

core::MovementRateWindow::Spec spec(core::TData& data, std::function<void()> currencyCard)
{
    core::MovementRateWindow::Spec spec;
    spec.formName = "s_hkur_F";
    spec.source = "s_hrkt_S";
    spec.takeRatesAt = [&data](const QDate& date, const QTime& time) { stock::takeRatesAt(data, date, time); };
    spec.takeRatesOfMovement = [&data] { stock::takeRatesOfMovement(data); };
    spec.currencyCard = std::move(currencyCard);
    return spec;
}

} // namespace

Ts_hkur_F::Ts_hkur_F(core::TData& data, std::function<void()> currencyCard, QWidget* parent)
    : core::MovementRateWindow(data, spec(data, std::move(currencyCard)), parent)
{
}
