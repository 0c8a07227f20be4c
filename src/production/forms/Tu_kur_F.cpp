/*
 * Prepares the shared rate screen for a production header: formPlan() fills a Setup with field
 * names and callbacks, and the constructor passes it to the base class. The company's own symbol
 * is read once while the plan is built, but its rate choice is read again at each call.
 */
#include "production/forms/Tu_kur_F.h"

#include <utility>

#include "accounts/currency_display.h"
#include "production/fields.h"

namespace production {

namespace {

core::RateScreen::Setup formPlan(core::TData& data, std::function<void()> currencyCard)
{
    using B = core::RateScreen::Button;
    core::RateScreen::Setup plan;
    plan.objectName = QStringLiteral("u_kur_F");
    plan.sourceName = QStringLiteral("uretim_S");
    plan.buyingField = QStringLiteral("DVZ_ALIS_KURU");
    plan.sellingField = QStringLiteral("DVZ_SATIS_KURU");
    plan.ownSymbol = companyText(data, "KPBSIMGE");
    plan.rateChoice = [&data] { return asciiUpper(companyText(data, "FATURADA_DOVIZ_KURU").trimmed()); };
    // Reads the source and field names back from the plan, so those members have to be set before
    // this step.
    plan.takeRates = core::headerRateTaker(
        data, {plan.sourceName, plan.buyingField, plan.sellingField, QStringLiteral("UR_TARIHI"),
               QStringLiteral("UR_SAATI"), QStringLiteral("DVZ_SIMGE"),
               [](const QString& symbol, const QDateTime& moment) { return accounts::ratesAt(symbol, moment); }});
    plan.currencyCard = std::move(currencyCard);
    plan.noteCaption = QStringLiteral("?");
    plan.buttons = {B::NewRate, B::Transfer, B::Note, B::Close};
    return plan;
}

} // namespace

Tu_kur_F::Tu_kur_F(core::TData& data, std::function<void()> currencyCard, QWidget* parent)
    : core::RateScreen(data, formPlan(data, std::move(currencyCard)), parent)
{
}

} // namespace production
