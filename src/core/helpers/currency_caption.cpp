/*
 * Puts the currency symbol into captions by plain text replacement.
 */
#include "core/helpers/currency_caption.h"

namespace core {

QString kpb_yerine_simge_yaz(const QString& text, const QString& symbol)
{
    const QString replacement = symbol + QLatin1Char(' ');
    QString result = text;
    // The dotted form goes first; otherwise its dot would be left behind the symbol.
    result.replace(QStringLiteral("Kpb."), replacement, Qt::CaseInsensitive);
    result.replace(QStringLiteral("Kpb"), replacement, Qt::CaseInsensitive);
    return result;
}

} // namespace core
