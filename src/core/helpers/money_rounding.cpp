#include "core/helpers/money_rounding.h"

#include <QString>
#include <cmath>

#include "core/helpers/rounding.h"

namespace core {

namespace {

double powerOfTen(int decimals)
{
    static constexpr double kPowers[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
    return kPowers[qBound(0, decimals, 4)];
}

// The units by the amount's decimal form: 15 significant digits give the decimal form the amount
// was typed or computed in; the scaled amount goes through its shortest decimal form again so that
// a 5 after the last kept decimal is a 5.
qint64 minorUnitsOfDecimalForm(double amount, double scale)
{
    const double decimalForm = QString::number(amount, 'g', 15).toDouble();
    const double scaled = QString::number(std::fabs(decimalForm) * scale, 'g', 15).toDouble();
    const qint64 rounded = qint64(std::floor(scaled + 0.5));
    return decimalForm < 0 ? -rounded : rounded;
}

} // namespace

qint64 toMinorUnits(double amount, int decimals)
{
    if (!std::isfinite(amount))
        return 0;
    const double scale = powerOfTen(decimals);
    // Most amounts are a whole number of units already, or as near one as binary fractions allow
    // (a product of a quantity and a price): within a millionth of a unit of one, the decimal form
    // is that number too (below 10^9 the 15 digits reach far finer than the fourth decimal), so
    // the texts are made only for the amounts that really round.
    if (std::fabs(amount) < 1e9) {
        const double scaled = amount * scale;
        const double nearest = std::nearbyint(scaled);
        if (std::fabs(scaled - nearest) <= 1e-6)
            return qint64(nearest);
    }
    return minorUnitsOfDecimalForm(amount, scale);
}

double fromMinorUnits(qint64 units, int decimals)
{
    // A whole number over an exact power of ten is the double nearest the decimal.
    return double(units) / powerOfTen(decimals);
}

double roundedMoney(double amount, int decimals)
{
    if (!std::isfinite(amount))
        return amount;
    return fromMinorUnits(toMinorUnits(amount, decimals), decimals);
}

qint64 turnedMinorUnits(qint64 units, int decimals, double rate, int toDecimals)
{
    return toMinorUnits(fromMinorUnits(units, decimals) * rate, toDecimals);
}

double roundedPrice(double price)
{
    const double rounded = roundHalfEven(price, kPriceDecimals);
    return rounded == 0.0 ? 0.0 : rounded; // never a negative zero
}

} // namespace core
