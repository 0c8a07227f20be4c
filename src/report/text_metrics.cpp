/*
 * Measures and wraps text against a one-pixel image that serves only to carry a resolution. Widths
 * in millimetres are turned into that image's pixels for Qt, and its results are turned back by
 * toMm(). wrap() takes each paragraph separately and lays out only those too wide for one line.
 */
#include "report/text_metrics.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>
#include <QTextOption>

#include "report/units.h"

namespace report::metrics {

namespace {

constexpr double kMeasureDpi = 1200;

const QImage& device()
{
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        // Qt takes the resolution in dots per metre: 1200 / 25.4 * 1000 rounds to 47244.
        const int dpm = qRound(kMeasureDpi / kMmPerInch * 1000);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return image;
}

double toMm(double pixels)
{
    return pixels * kMmPerInch / kMeasureDpi;
}

} // namespace

double lineHeightMm(const FontSpec& font)
{
    return toMm(QFontMetricsF(makeFont(font), &device()).lineSpacing());
}

double widthMm(const FontSpec& font, const QString& line)
{
    return toMm(QFontMetricsF(makeFont(font), &device()).horizontalAdvance(line));
}

QStringList wrap(const FontSpec& font, const QString& text, double width)
{
    const QFont qfont = makeFont(font);
    // A width of 50.8 mm becomes 2400 pixels.
    const double widthPx = width * kMeasureDpi / kMmPerInch;
    const QFontMetricsF measure(qfont, &device());
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
        // Keeps blank lines: "a\n\nb" gives three lines, and an empty text gives one empty line.
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        // Most texts of a list fit their width: one line without laying the text out.
        if (measure.horizontalAdvance(paragraph) <= widthPx) {
            QString line = paragraph;
            while (line.endsWith(u' '))
                line.chop(1);
            lines << line;
            continue;
        }
        QTextLayout layout(paragraph, qfont, &device());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width decides how much text the line takes, so it must be set before the line's
            // length is read.
            line.setLineWidth(widthPx);
            QString part = paragraph.mid(line.textStart(), line.textLength());
            // A line's range can include the spaces at its break, which would shift right-aligned
            // or centred text.
            while (part.endsWith(u' '))
                part.chop(1);
            lines << part;
        }
        layout.endLayout();
    }
    return lines;
}

} // namespace report::metrics
