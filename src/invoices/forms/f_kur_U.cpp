#include "invoices/forms/f_kur_U.h"

#include <utility>

#include "accounts/currency_display.h"
#include "invoices/company_settings.h"

namespace invoices {

Tf_kur_F::Tf_kur_F(core::TData& data, std::function<void()> currencyCard, QWidget* parent)
    : core::RateScreen(
        data,
        {QStringLiteral("f_kur_F"), QStringLiteral("fatura_S"), QStringLiteral("ALIS_KURU"),
         QStringLiteral("SATIS_KURU"), QStringLiteral("FAT_TAR"), QStringLiteral("FAT_SAAT"), QStringLiteral("DVZ_SMG"),
         companyText(data, "KPBSIMGE"), [&data] { return invoiceRateChoice(data); },
         [](const QString& symbol, const QDateTime& moment) { return accounts::ratesAt(symbol, moment); }},
        std::move(currencyCard), parent)
{
}

} // namespace invoices
