#pragma once

// Lengths of report layouts are given in report units of 96 dots per inch; screens may have another
// density.

namespace core {

// length x (pixelsPerInch / 2.54 / 10) / 3.77953, rounded to two decimals (halves to even).
// 3.77953 is 96 / 25.4, the 96-dpi pixels per millimetre: at 96 dpi the result is the input.
double dpi_olcegine_cevir(double length, double pixelsPerInch);

// The same at the logical density of the primary screen (96 when there is no screen).
double dpi_olcegine_cevir(double length);

} // namespace core
