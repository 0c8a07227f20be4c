#pragma once

// Rounding to a number of decimals with halves going to the even neighbour (0.125 -> 0.12,
// 0.135 -> 0.14, 2.5 -> 2, 3.5 -> 4).
//
// A value is rounded by its decimal meaning: the shortest decimal text that reads back as the same
// double (the text a user sees). So 2.675, whose nearest double lies a hair below 2.675, still counts
// as a half and gives 2.68. Infinities and NaN come back unchanged.

namespace core {

double roundHalfEven(double value, int decimals);

} // namespace core
