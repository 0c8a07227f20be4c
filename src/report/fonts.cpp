/*
 * Turns the font a layout asks for into a QFont of an installed family, by way of a fixed table of
 * names.
 */
#include "report/fonts.h"

#include <array>

namespace report {

namespace {

struct Substitute {
    const char* layout;
    const char* installed;
};

constexpr std::array<Substitute, 11> kSubstitutes = {{
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"MS Serif", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Tahoma", "DejaVu Sans"},
    {"Verdana", "DejaVu Sans"},
}};

} // namespace

QString substituteFamily(const QString& layoutFamily)
{
    const QString name = layoutFamily.trimmed();
    // The whole name has to match apart from case, so \"Arial Narrow\" finds no entry and takes
    // the fallback below.
    for (const Substitute& s : kSubstitutes)
        if (name.compare(QLatin1String(s.layout), Qt::CaseInsensitive) == 0)
            return QLatin1String(s.installed);
    return QStringLiteral("Liberation Sans");
}

QFont makeFont(const FontSpec& wanted)
{
    QFont font(substituteFamily(wanted.family));
    // QFont does not accept a point size of zero or less, so such a spec is drawn at 10 points.
    font.setPointSizeF(wanted.pointSize > 0 ? wanted.pointSize : 10);
    font.setBold(wanted.bold);
    font.setItalic(wanted.italic);
    font.setUnderline(wanted.underline);
    font.setStrikeOut(wanted.strikeOut);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

} // namespace report
