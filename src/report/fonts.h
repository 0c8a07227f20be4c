#pragma once

// Fonts of report layouts. Layouts name Windows fonts; each is drawn with a metric-compatible font
// installed with the program (fonts-liberation2, fonts-dejavu-core), so that a report is laid out and
// printed the same on every machine, whatever else is installed:
//
//   Arial, Helvetica, MS Sans Serif, Microsoft Sans Serif  -> Liberation Sans
//   Times New Roman, Times, MS Serif                        -> Liberation Serif
//   Courier New, Courier                                    -> Liberation Mono
//   Tahoma, Verdana                                         -> DejaVu Sans
//   any other name                                          -> Liberation Sans

#include <QColor>
#include <QFont>
#include <QString>

namespace report {

struct FontSpec {
    QString family = QStringLiteral("Arial"); // as the layout names it
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color = QColor(Qt::black);

    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// The installed family that stands for a layout's font name (table above; case does not matter).
QString substituteFamily(const QString& layoutFamily);

// A QFont for the wanted font: the substituted family, the size in points, the styles, unhinted outlines
// (so that text measures the same at every resolution).
QFont makeFont(const FontSpec& wanted);

} // namespace report
