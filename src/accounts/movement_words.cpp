/*
 * Puts the words of a movement's amount between # marks, wording the whole part and the hundredths
 * separately.
 */
#include "accounts/movement_words.h"

#include "core/helpers/amount_in_words.h"

namespace accounts {

QString amountInWordsText(const QString& amountText, const QString& symbol)
{
    const core::AmountTextParts parts = core::amountTextParts(amountText);
    const QString wholeWords = core::tutari_yaziya_cevir(parts.whole);
    // With no hundredths, the VİRGÜL part is left out and a blank precedes the symbol.
    if (parts.hundredths < 1)
        return QStringLiteral("#") + wholeWords + QStringLiteral(" ") + symbol + QStringLiteral("#");
    return QStringLiteral("#") + wholeWords + QStringLiteral("VİRGÜL") + core::tutari_yaziya_cevir(parts.hundredths)
        + symbol + QStringLiteral("#");
}

} // namespace accounts
