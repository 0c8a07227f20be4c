#include "edocs/ubl_texts.h"

#include <cmath>

#include "core/helpers/amount_in_words.h"

namespace edocs {

namespace {

// Rounds half away from zero at `decimals`, on the decimal form of the number (so 0.125 and
// 1.005 round up as they read, not as their binary neighbours do).
QString fixedText(double value, int decimals)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // 15 significant digits give the decimal form the number was typed or computed in.
    const QString exact = QString::number(value, 'g', 15);
    const double decimalForm = exact.toDouble();
    const double scale = std::pow(10.0, decimals);
    double scaled = std::fabs(decimalForm) * scale;
    // Take the scaled number through its shortest decimal form before rounding, so that a 5 in the
    // next digit is seen as a 5.
    scaled = QString::number(scaled, 'g', 15).toDouble();
    double rounded = std::floor(scaled + 0.5);
    QString text = QString::number(rounded / scale, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("0") || text.isEmpty())
        return QStringLiteral("0");
    return decimalForm < 0 ? QLatin1Char('-') + text : text;
}

} // namespace

QString Tutar_Noktali(double amount)
{
    return fixedText(amount, 2);
}

QString plainNumber(double value, int decimals)
{
    return fixedText(value, decimals);
}

QString rateTextWithPoint(const QString& storedRate)
{
    QString text = storedRate.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? plainNumber(value) : storedRate.trimmed();
}

QString dateText(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString timeText(const QTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QString documentCurrencyCode(const QString& ownSymbol)
{
    const QString upper = ownSymbol.toUpper();
    if (upper == QLatin1String("TL") || upper == QLatin1String("TRL"))
        return QStringLiteral("TRY");
    return ownSymbol;
}

QString ProfilID_Dondur(const QString& entryType, const QString& eInvoiceProfile, const QString& eArchiveProfile)
{
    if (entryType == QStringLiteral("E - Fatura") || entryType == QStringLiteral("E - Fatura İnt. Satışı"))
        return eInvoiceProfile;
    if (entryType == QStringLiteral("E - Arşiv") || entryType == QStringLiteral("E - Arşiv İnt. Satışı"))
        return eArchiveProfile;
    return entryType;
}

bool isInternetSale(const QString& entryType)
{
    return entryType == QStringLiteral("E - Fatura İnt. Satışı")
        || entryType == QStringLiteral("E - Arşiv İnt. Satışı");
}

QString amountInWordsIn(qint64 hundredths, const QString& currencyCode)
{
    const qint64 magnitude = hundredths < 0 ? -hundredths : hundredths;
    return core::amountInWordsWithUnits(hundredths < 0, double(magnitude / 100), double(magnitude % 100),
                                        currencyCode, QStringLiteral("CENT"));
}

} // namespace edocs
