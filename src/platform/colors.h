#pragma once

// Colour numbers as the layouts and exports give them.
//
// Windows colour numbers (TColor) hold blue, green and red as 0x00BBGGRR: 6965248 is RGB(0, 72, 106),
// 8388608 is navy RGB(0, 0, 128), 33023 is orange RGB(255, 128, 0). Negative numbers 0xFF0000nn name a
// system colour (-16777201 = 0xFF00000F is the button face); they are turned into the fixed Windows
// default of that colour, so that output is the same on every machine.
//
// Spreadsheet fills name a colour by its index in the default 56-colour palette (1 black .. 56 dark grey;
// 34 light turquoise #CCFFFF, 36 light yellow #FFFF99, 19 ivory #FFFFCC).

#include <QColor>
#include <QString>
#include <cstdint>
#include <optional>

namespace platform::colors {

inline constexpr std::int64_t kNone = 0x1FFFFFFF;    // "no colour": transparent
inline constexpr std::int64_t kDefault = 0x20000000; // "the control's default": no colour of its own

// A Windows colour number to a colour. kNone gives Qt::transparent; kDefault, an unknown system colour
// and a number outside the colour ranges give an invalid QColor (the caller keeps its own default).
QColor fromTColor(std::int64_t number);

// The same from a number written as decimal text ("6965248", "00000077", "-16777201"); text that is no
// number gives an invalid QColor.
QColor fromTColorText(const QString& text);

// A colour back to its Windows number (0x00BBGGRR); the alpha is ignored.
std::int64_t toTColor(const QColor& color);

// The Windows default of system colour n (0 scroll bar .. 30 menu bar); invalid outside the table.
QColor systemColor(int index);

// The default spreadsheet palette: index 1..56. Outside that range (the automatic colour -4105,
// "none" -4142 and any other number) nullopt.
std::optional<QColor> excelPaletteColor(int index);

} // namespace platform::colors
