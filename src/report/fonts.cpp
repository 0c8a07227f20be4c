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
    for (const Substitute& s : kSubstitutes)
        if (name.compare(QLatin1String(s.layout), Qt::CaseInsensitive) == 0)
            return QLatin1String(s.installed);
    return QStringLiteral("Liberation Sans");
}

QFont makeFont(const FontSpec& spec)
{
    QFont font(substituteFamily(spec.family));
    font.setPointSizeF(spec.pointSize > 0 ? spec.pointSize : 10);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strikeOut);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

} // namespace report
