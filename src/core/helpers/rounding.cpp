/*
 * Rounds on decimal text instead of on the binary double. The value is written as its shortest
 * round-trip digits, the digit string is cut at the last kept place, the carry is done by hand,
 * and the result is parsed back. Zero, infinities, NaN and values with nothing to cut leave early
 * with the input itself.
 */
#include "core/helpers/rounding.h"

#include <charconv>
#include <cmath>
#include <string>

namespace core {

double roundHalfEven(double value, int decimals)
{
    if (!std::isfinite(value) || value == 0.0)
        return value;

    // Shortest round-trip text in scientific form: [-]d[.ddd]e(+|-)xx
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string text(buffer, written.ptr);

    const bool negative = text.front() == '-';
    const std::size_t ePos = text.find('e');
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < ePos; ++i) {
        if (text[i] != '.')
            digits += text[i];
    }
    const int exponent = std::stoi(text.substr(ePos + 1));

    // The value is 0.d1d2...dn x 10^(exponent + 1); keep the digits down to 10^-decimals.
    const long long keep = static_cast<long long>(exponent) + 1 + decimals;
    if (keep >= static_cast<long long>(digits.size()))
        return value; // nothing below the last kept place
    if (keep < 0)
        return 0.0; // below half of the last kept place

    // For 2.675 and 2 decimals, digits is "2675" and keep is 3, so "267" is kept and "5" dropped.
    std::string kept = digits.substr(0, static_cast<std::size_t>(keep));
    const std::string dropped = digits.substr(static_cast<std::size_t>(keep));
    bool up = false;
    if (dropped.front() > '5') {
        up = true;
    } else if (dropped.front() == '5') {
        // An exact half goes up only after an odd digit: "267" becomes "268". With nothing kept,
        // as for 0.5 to 0 decimals, the kept part counts as an even zero.
        const bool exactHalf = dropped.find_first_not_of('0', 1) == std::string::npos;
        const bool lastKeptOdd = !kept.empty() && ((kept.back() - '0') % 2 == 1);
        up = !exactHalf || lastKeptOdd;
    }
    if (kept.empty())
        kept = "0";
    if (up) {
        int i = static_cast<int>(kept.size()) - 1;
        // The carry turns trailing nines to zeros: 9.96 to 1 decimal goes from "99" to "100", read
        // as 100e-1.
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') {
            kept[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[static_cast<std::size_t>(i)];
    }
    // Returning here keeps -0.04 to 1 decimal from becoming -0.
    if (kept.find_first_not_of('0') == std::string::npos)
        return 0.0;

    const std::string result = (negative ? "-" : "") + kept + "e" + std::to_string(-decimals);
    double rounded = 0.0;
    std::from_chars(result.data(), result.data() + result.size(), rounded);
    return rounded;
}

} // namespace core
