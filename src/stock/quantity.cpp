/*
 * Treats tiny floating-point remainders as zero, with a tolerance that grows with the size of the
 * quantities involved.
 */
#include "stock/quantity.h"

#include <algorithm>
#include <cmath>

namespace stock {

bool quantityIsZero(double quantity, double scale)
{
    return std::abs(quantity) <= std::max(kQuantityNoise, kRelativeNoise * std::abs(scale));
}

double settledQuantity(double quantity, double scale)
{
    return quantityIsZero(quantity, scale) ? 0.0 : quantity;
}

int compareQuantities(double a, double b)
{
    if (quantityIsZero(a - b, std::max(std::abs(a), std::abs(b))))
        return 0;
    return a < b ? -1 : 1;
}

double remainingQuantity(double carried, double in, double out)
{
    // The scale comes from the operands because their rounding causes the noise: 0.1 + 0.2 - 0.3
    // leaves about 5.6e-17.
    const double scale = std::max({std::abs(carried), std::abs(in), std::abs(out)});
    return settledQuantity(carried + in - out, scale);
}

} // namespace stock
