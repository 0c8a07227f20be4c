/*
 * Fits the shared rate screen to the invoice header by filling in a plan of field names, callbacks
 * and buttons, which the constructor passes to the base class.
 */
#include "invoices/forms/f_kur_U.h"

#include <utility>

#include "accounts/currency_display.h"
#include "invoices/company_settings.h"

namespace invoices {

namespace {

core::RateScreen::Setup formPlan(core::TData& data, std::function<void()> currencyCard)
{
    using B = core::RateScreen::Button;
    core::RateScreen::Setup plan;
    plan.objectName = QStringLiteral("f_kur_F");
    plan.sourceName = QStringLiteral("fatura_S");
    plan.buyingField = QStringLiteral("ALIS_KURU");
    plan.sellingField = QStringLiteral("SATIS_KURU");
    plan.ownSymbol = companyText(data, "KPBSIMGE");
    // Asked through a function, so the choice is read when the screen needs it, while the own
    // symbol above is read once. The function holds a reference to data, which must outlive the
    // screen.
    plan.rateChoice = [&data] { return invoiceRateChoice(data); };
    // The rates are looked up by the header's currency symbol and a moment, and the field names
    // given here tell the taker where to find both.
    plan.takeRates = core::headerRateTaker(
        data, {plan.sourceName, plan.buyingField, plan.sellingField, QStringLiteral("FAT_TAR"),
               QStringLiteral("FAT_SAAT"), QStringLiteral("DVZ_SMG"),
               [](const QString& symbol, const QDateTime& moment) { return accounts::ratesAt(symbol, moment); }});
    plan.currencyCard = std::move(currencyCard);
    plan.noteCaption = QStringLiteral("?");
    plan.buttons = {B::NewRate, B::Transfer, B::Note, B::Close};
    return plan;
}

} // namespace

Tf_kur_F::Tf_kur_F(core::TData& data, std::function<void()> currencyCard, QWidget* parent)
    : core::RateScreen(data, formPlan(data, std::move(currencyCard)), parent)
{
}

} // namespace invoices
