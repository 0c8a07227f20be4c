#include "production/forms/Tu_kur_F.h"

#include <utility>

#include "accounts/currency_display.h"
#include "production/fields.h"

namespace production {

Tu_kur_F::Tu_kur_F(core::TData& data, std::function<void()> currencyCard, QWidget* parent)
    : core::RateScreen(
        data,
        {QStringLiteral("u_kur_F"), QStringLiteral("uretim_S"), QStringLiteral("DVZ_ALIS_KURU"),
         QStringLiteral("DVZ_SATIS_KURU"), QStringLiteral("UR_TARIHI"), QStringLiteral("UR_SAATI"),
         QStringLiteral("DVZ_SIMGE"), companyText(data, "KPBSIMGE"),
         [&data] { return asciiUpper(companyText(data, "FATURADA_DOVIZ_KURU").trimmed()); },
         [](const QString& symbol, const QDateTime& moment) { return accounts::ratesAt(symbol, moment); }},
        std::move(currencyCard), parent)
{
}

} // namespace production
