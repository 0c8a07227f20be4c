#include "core/helpers/money_rounding.h"

#include <QString>
#include <cmath>

namespace core {

qint64 toHundredths(double amount)
{
    if (!std::isfinite(amount))
        return 0;
    // 15 significant digits give the decimal form the amount was typed or computed in; the scaled
    // amount goes through its shortest decimal form again so that a 5 in the third decimal is a 5.
    const double decimalForm = QString::number(amount, 'g', 15).toDouble();
    const double scaled = QString::number(std::fabs(decimalForm) * 100.0, 'g', 15).toDouble();
    const qint64 rounded = qint64(std::floor(scaled + 0.5));
    return decimalForm < 0 ? -rounded : rounded;
}

double roundedMoney(double amount)
{
    if (!std::isfinite(amount))
        return amount;
    return double(toHundredths(amount)) / 100.0;
}

qint64 turnedHundredths(qint64 foreignHundredths, double rate)
{
    return toHundredths(double(foreignHundredths) / 100.0 * rate);
}

} // namespace core
