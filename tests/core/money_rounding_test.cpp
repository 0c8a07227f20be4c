// Amounts rounded at their currency's decimals by their decimal form: the table of cases that show
// the rule, and the quick path for amounts that are a whole number of units already held against
// the rule itself over many products of quantities and prices and amounts of every size.

#include <QString>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

#include "core/helpers/money_rounding.h"

namespace {

// The rule as the helper states it: the amount's 15-digit decimal form, scaled through its decimal
// form again, halves away from zero.
qint64 byDecimalForm(double amount, int decimals)
{
    if (!std::isfinite(amount))
        return 0;
    const double scale = std::pow(10.0, decimals);
    const double decimalForm = QString::number(amount, 'g', 15).toDouble();
    const double scaled = QString::number(std::fabs(decimalForm) * scale, 'g', 15).toDouble();
    const qint64 rounded = qint64(std::floor(scaled + 0.5));
    return decimalForm < 0 ? -rounded : rounded;
}

std::string shown(double amount, int decimals)
{
    return (QString::number(amount, 'g', 17) + QStringLiteral(" at %1").arg(decimals)).toStdString();
}

TEST(MoneyRounding, HalvesAwayFromZeroAsTheAmountReads)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double amount;
        int decimals;
        qint64 units;
    } cases[] = {
        {0.0, 2, 0},
        {-0.0, 2, 0},
        {1.005, 2, 101}, // 1.00499999… in binary, read as 1.005
        {-1.005, 2, -101},
        {2.675, 2, 268},
        {0.125, 2, 13},
        {-0.125, 2, -13},
        {0.1 + 0.2, 2, 30}, // 0.30000000000000004
        {3.0 * 1.1, 2, 330},
        {19.999999999999996, 2, 2000},
        {0.004, 2, 0},
        {0.005, 2, 1},
        {-0.005, 2, -1},
        {1234567.895, 2, 123456790},
        {123456789012.345, 2, 12345678901235}, // beyond the quick path's range
        {3 * 0.1234, 4, 3702},
        {0.00005, 4, 1},
        {2.5, 0, 3},
        {-2.5, 0, -3},
        {std::nan(""), 2, 0},
        {inf, 2, 0},
        {-inf, 4, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::toMinorUnits(c.amount, c.decimals), c.units) << shown(c.amount, c.decimals);
        EXPECT_EQ(core::toMinorUnits(c.amount, c.decimals), byDecimalForm(c.amount, c.decimals))
            << shown(c.amount, c.decimals);
    }
    EXPECT_EQ(core::roundedMoney(1.005, 2), 1.01);
    EXPECT_EQ(core::roundedMoney(2.0 * 1.5, 2), 3.0);
    EXPECT_TRUE(std::isnan(core::roundedMoney(std::nan(""), 2)));
    EXPECT_EQ(core::roundedMoney(inf, 2), inf);
}

TEST(MoneyRounding, TheQuickPathKeepsTheRuleForProductsAndAmountsOfEverySize)
{
    std::mt19937_64 random(20261225);
    std::uniform_int_distribution<int> thousandths(-1000000, 1000000);
    std::uniform_int_distribution<int> tenThousandths(0, 100000000);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    int mismatches = 0;
    const auto check = [&](double amount, int decimals) {
        if (core::toMinorUnits(amount, decimals) != byDecimalForm(amount, decimals) && ++mismatches <= 5)
            ADD_FAILURE() << shown(amount, decimals);
    };
    for (const int decimals : {0, 2, 4}) {
        const double scale = std::pow(10.0, decimals);
        // A line's amount: a quantity to three decimals times a price to four.
        for (int i = 0; i < 10000; ++i)
            check(thousandths(random) / 1000.0 * (tenThousandths(random) / 10000.0), decimals);
        // Whole units, halves and their binary neighbours, and any double, at every magnitude.
        for (double magnitude = 1e-4; magnitude < 1e14; magnitude *= 10) {
            for (int i = 0; i < 300; ++i) {
                const double any = unit(random) * magnitude;
                const double whole = std::round(any * scale) / scale;
                const double half = (std::trunc(any * scale) + 0.5) / scale;
                for (const double amount : {any, whole, std::nextafter(whole, 0.0), std::nextafter(whole, 1e300), half,
                                            std::nextafter(half, 0.0), std::nextafter(half, 1e300)})
                    check(amount, decimals);
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

} // namespace
