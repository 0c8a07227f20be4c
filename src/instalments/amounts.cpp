/*
 * Works out the numbers of an instalment plan from plain values: the instalment amount or the
 * count, a series that adds up in money, a row's paid state and the next date. No state is kept
 * between calls, so a caller stepping through dates has to pass the returned anchor on to the next
 * call.
 */
#include "instalments/amounts.h"

#include <cmath>

#include "core/helpers/rounding.h"

namespace instalments {

double powerOfTen(int d)
{
    double p = 1.0;
    for (int i = 0; i < std::abs(d); ++i)
        p *= 10.0;
    return d < 0 ? 1.0 / p : p;
}

double roundTo(double x, int d)
{
    const double p = powerOfTen(d);
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return std::nearbyint(x / p) * p;
}

double instalmentAmount(double total, double downPayment, double count, std::optional<int> digit)
{
    const double n = count < 1 ? 1.0 : count;
    const double amount = (total - downPayment) / n;
    return digit ? roundTo(amount, *digit) : amount;
}

int countForAmount(double total, double downPayment, double amount)
{
    if (amount == 0)
        return 1;
    const double n = std::trunc((total - downPayment) / amount);
    // The cap comes before the cast because converting a double beyond the int range is undefined;
    // a tiny amount could reach that.
    return n < 1 ? 1 : static_cast<int>(std::min(n, 2147483647.0));
}

double roundingRemainder(double total, double downPayment, int count, double amount, std::optional<int> digit)
{
    if (!digit)
        return 0.0;
    // Negative when the digit rounded upwards: 1000 in 3 at digit 1 gives 330 and leaves 10, while
    // 500 in 3 gives 170 and leaves -10.
    return (total - downPayment) - count * amount;
}

double roundMoney(double amount, int decimals)
{
    const double rounded = core::roundHalfEven(amount, decimals);
    return rounded == 0.0 ? 0.0 : rounded; // never a negative zero
}

std::vector<double> instalmentSeries(double amount, int count, double remainder, std::optional<int> remainderAt,
                                     int decimals)
{
    std::vector<double> series;
    if (count <= 0)
        return series;
    const double each = roundMoney(amount, decimals);
    series.assign(std::size_t(count), each);
    // What the series must come to: the plan's own amounts, as money.
    const double wanted = roundMoney(count * amount + remainder, decimals);
    const double left = roundMoney(wanted - count * each, decimals);
    // A position that is absent or outside 1..count falls back to the last instalment, which keeps
    // the index below valid.
    const int at = remainderAt && *remainderAt >= 1 && *remainderAt <= count ? *remainderAt : count;
    double& taker = series[std::size_t(at - 1)];
    taker = roundMoney(taker + left, decimals);
    return series;
}

bool isWholeCount(double count)
{
    return std::isfinite(count) && count == std::floor(count);
}

RowStatus rowStatus(double instalment, double paid)
{
    RowStatus s;
    // An instalment of 0 with nothing paid is not greater than the payment, so it ends as
    // "Ödendi".
    if (paid == 0 && instalment > paid)
        s.word = QStringLiteral("Ödenmedi");
    else if (instalment > paid)
        s.word = QStringLiteral("Eksik Ödeme");
    else
        s.word = QStringLiteral("Ödendi");
    s.remaining = instalment - paid;
    return s;
}

NextDate nextInstalmentDate(const QDate& date, int anchor, std::optional<int> months, std::optional<int> days)
{
    int year = date.year();
    int month = date.month();
    if (months && *months > 0) {
        for (int i = 0; i < *months; ++i) {
            if (month == 12) {
                month = 1;
                ++year;
            } else {
                ++month;
            }
        }
    }
    const int length = QDate(year, month, 1).daysInMonth();
    // Day 31 stepped into a 30-day month becomes 30, and 30 is then the next anchor.
    QDate next(year, month, anchor > length ? length : anchor);
    if (days)
        next = next.addDays(*days);
    return {next, next.day()};
}

} // namespace instalments
