#pragma once

// How the rules compare quantities. Quantities are doubles summed from typed decimals, so a sum
// that is zero in decimal arithmetic may hold the binary rounding of its terms: 0.1 + 0.2 − 0.3 is
// 5.6e-17, and a remaining quantity of −3.6e-16 is no shortage. A quantity within
// max(kQuantityNoise, kRelativeNoise × scale) of zero is zero, where `scale` is the largest
// magnitude among the terms it was computed from (0 for a value taken as it is): kQuantityNoise
// for terms up to 1000, a millionth at a million, well above the rounding of doubles of that size
// (about 1e-10 at a million). The finest quantity a company can show or type has 4 decimals, so
// the bound never hides a quantity anyone kept.
//
// Every zero test and comparison of quantities in the stock and invoice rules goes through these.

namespace stock {

inline constexpr double kQuantityNoise = 1e-9;
inline constexpr double kRelativeNoise = 1e-12;

// Whether `quantity` is zero but for the rounding of the terms it was computed from.
bool quantityIsZero(double quantity, double scale = 0.0);
// The quantity, with a value that is zero but for rounding written as 0.
double settledQuantity(double quantity, double scale = 0.0);
// −1, 0 or 1 as `a` is below, equal to or above `b` (equal within the noise of their sizes).
int compareQuantities(double a, double b);
// The remaining quantity carried + in − out, settled over its terms.
double remainingQuantity(double carried, double in, double out);

} // namespace stock
