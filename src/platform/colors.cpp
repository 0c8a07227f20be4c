#include "platform/colors.h"

#include <array>

namespace platform::colors {

namespace {

struct Rgb {
    int r, g, b;
};

// Windows 10 defaults of the system colours (GetSysColor), by index. Index 25 is unused by Windows.
constexpr std::array<Rgb, 31> kSystemColors = {{
    {200, 200, 200}, //  0 scroll bar
    {0, 0, 0},       //  1 desktop background
    {153, 180, 209}, //  2 active caption
    {191, 205, 219}, //  3 inactive caption
    {240, 240, 240}, //  4 menu
    {255, 255, 255}, //  5 window
    {100, 100, 100}, //  6 window frame
    {0, 0, 0},       //  7 menu text
    {0, 0, 0},       //  8 window text
    {0, 0, 0},       //  9 caption text
    {180, 180, 180}, // 10 active border
    {244, 247, 252}, // 11 inactive border
    {171, 171, 171}, // 12 application workspace
    {0, 120, 215},   // 13 highlight
    {255, 255, 255}, // 14 highlight text
    {240, 240, 240}, // 15 button face
    {160, 160, 160}, // 16 button shadow
    {109, 109, 109}, // 17 grey text
    {0, 0, 0},       // 18 button text
    {0, 0, 0},       // 19 inactive caption text
    {255, 255, 255}, // 20 button highlight
    {105, 105, 105}, // 21 3D dark shadow
    {227, 227, 227}, // 22 3D light
    {0, 0, 0},       // 23 tooltip text
    {255, 255, 225}, // 24 tooltip background
    {-1, -1, -1},    // 25 unused
    {0, 102, 204},   // 26 hot light
    {185, 209, 234}, // 27 gradient active caption
    {215, 228, 242}, // 28 gradient inactive caption
    {0, 120, 215},   // 29 menu highlight
    {240, 240, 240}, // 30 menu bar
}};

// The spreadsheet's default palette, index 1..56 (stored from 0).
constexpr std::array<unsigned, 56> kExcelPalette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, //  1.. 8
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, //  9..16
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, // 17..24
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF, // 25..32
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99, // 33..40
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, // 41..48
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333, // 49..56
};

} // namespace

QColor systemColor(int index)
{
    if (index < 0 || index >= static_cast<int>(kSystemColors.size()))
        return {};
    const Rgb c = kSystemColors[static_cast<std::size_t>(index)];
    if (c.r < 0)
        return {};
    return QColor(c.r, c.g, c.b);
}

QColor fromTColor(std::int64_t number)
{
    if (number == kNone)
        return QColor(Qt::transparent);
    // Negative numbers as the layouts store them (signed 32-bit) and the same bits read unsigned.
    const std::int64_t bits = number < 0 ? (number & 0xFFFFFFFF) : number;
    if ((bits & 0xFFFFFF00) == 0xFF000000)
        return systemColor(static_cast<int>(bits & 0xFF));
    if (bits < 0 || bits > 0xFFFFFF)
        return {};
    const int r = static_cast<int>(bits & 0xFF);
    const int g = static_cast<int>((bits >> 8) & 0xFF);
    const int b = static_cast<int>((bits >> 16) & 0xFF);
    return QColor(r, g, b);
}

QColor fromTColorText(const QString& text)
{
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        return {};
    return fromTColor(number);
}

std::int64_t toTColor(const QColor& color)
{
    if (!color.isValid())
        return kDefault;
    const QColor rgb = color.toRgb();
    return static_cast<std::int64_t>(rgb.red()) | (static_cast<std::int64_t>(rgb.green()) << 8)
        | (static_cast<std::int64_t>(rgb.blue()) << 16);
}

std::optional<QColor> excelPaletteColor(int index)
{
    if (index < 1 || index > static_cast<int>(kExcelPalette.size()))
        return std::nullopt;
    return QColor::fromRgb(kExcelPalette[static_cast<std::size_t>(index - 1)]);
}

} // namespace platform::colors
