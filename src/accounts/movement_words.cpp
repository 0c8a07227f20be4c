#include "accounts/movement_words.h"

#include "core/helpers/amount_in_words.h"

namespace accounts {

QString amountInWordsText(const QString& amountText, const QString& symbol)
{
    qsizetype separator = amountText.indexOf(QLatin1Char(','));
    if (separator < 0)
        separator = amountText.indexOf(QLatin1Char('.'));
    QString whole = amountText;
    QString fraction = QStringLiteral("0");
    if (separator >= 0) {
        whole = amountText.left(separator);
        fraction = amountText.mid(separator + 1, 2);
        if (fraction.size() == 1)
            fraction += QLatin1Char('0');
        if (fraction.isEmpty())
            fraction = QStringLiteral("0");
    }
    const QString wholeWords = core::tutari_yaziya_cevir(whole.toDouble());
    const double hundredths = fraction.toDouble();
    if (hundredths < 1)
        return QStringLiteral("#") + wholeWords + QStringLiteral(" ") + symbol + QStringLiteral("#");
    return QStringLiteral("#") + wholeWords + QStringLiteral("VİRGÜL") + core::tutari_yaziya_cevir(hundredths) + symbol
        + QStringLiteral("#");
}

} // namespace accounts
