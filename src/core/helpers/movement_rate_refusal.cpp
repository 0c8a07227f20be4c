/*
 * Decides whether a movement row has what a rate lookup needs, and turns a refusal into the
 * warning the user sees. The check itself shows nothing; the caller passes its result to
 * tellRateRefusal. The first failing condition wins, so a row lacking both currency and date
 * reports the currency.
 */
#include "core/helpers/movement_rate_refusal.h"

#include "db/table.h"
#include "ui/messages.h"

namespace core {

std::optional<RateRefusal> rateWindowRefusal(const db::Table& movements, const QString& symbolField,
                                             bool (*knownCurrency)(const QString& symbol))
{
    const QString symbol = movements.fieldByName(symbolField).asString();
    if (symbol.isEmpty())
        return RateRefusal::NoCurrency;
    // The callback receives a symbol that is never empty, because the empty case has already
    // returned.
    if (!knownCurrency(symbol))
        return RateRefusal::UnknownCurrency;
    if (movements.fieldByName("ISL_TRH").isNull())
        return RateRefusal::NoDate;
    if (movements.fieldByName("ISL_SAAT").isNull())
        return RateRefusal::NoTime;
    return std::nullopt;
}

void tellRateRefusal(RateRefusal refusal)
{
    QString text;
    switch (refusal) {
    case RateRefusal::NoCurrency: text = QStringLiteral("Lütfen Önce Döviz Biriminizi Giriniz"); break;
    case RateRefusal::UnknownCurrency:
        text = QStringLiteral("Belittiğiniz Döviz Simgesi,Döviz Kayıtlarınızda Mevcut Değil! ");
        break;
    case RateRefusal::NoDate: text = QStringLiteral("Hareketin İşlem Tarihini Girmediniz! "); break;
    case RateRefusal::NoTime: text = QStringLiteral("Hareketin İşlem Saatini Girmediniz! "); break;
    }
    ui::messages().warning(QStringLiteral("Uyarı"), text);
}

} // namespace core
