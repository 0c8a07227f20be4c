/*
 * Changes a band in place, either making its fixed captions fit their columns or adding rows of
 * texts in the columns that captions mark. Fitting tries the mildest change first, then a smaller
 * font and line breaks, and last shifts what lies below. Added rows copy the captions' positions
 * at the time of the call, so a caption moved later does not take its texts along.
 */
#include "report/captioned_rows.h"

#include <QRegularExpression>
#include <algorithm>

#include "report/band.h"
#include "report/text_metrics.h"
#include "report/units.h"

namespace report {

namespace {

// Clipping is part of the test, so a caption that fitCaptions has turned to Wrap is passed over on
// a later run.
bool isCaption(const Element& e)
{
    if (e.kind() != Element::Kind::Text || !e.visible)
        return false;
    const auto& t = static_cast<const Text&>(e);
    return t.field.isEmpty() && t.system == SystemData::None && t.overflow == Overflow::Clip
        && !t.text.trimmed().isEmpty() && t.rect.width() > 0;
}

double widestWord(const FontSpec& font, const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    double widest = 0;
    for (const QString& word : text.split(blanks, Qt::SkipEmptyParts))
        widest = std::max(widest, metrics::widthMm(font, word));
    return widest;
}

} // namespace

void fitCaptions(Band& band, double minPoints)
{
    double growth = 0;
    double captionsBottom = -1; // the lowest foot of the captions as they were laid out
    for (const auto& e : band.elements()) {
        if (!isCaption(*e))
            continue;
        auto& t = static_cast<Text&>(*e);
        // Taken before the caption grows; afterwards the foot would lie lower and the line under
        // the captions would not count as below them.
        captionsBottom = std::max(captionsBottom, t.rect.bottom());
        const double width = t.rect.width();
        if (metrics::widthMm(t.font, t.text) <= width && !t.text.contains(u'\n'))
            continue; // it fits on its line
        // Blanks around a title only pad it: without them it may fit.
        t.text = t.text.trimmed();
        if (metrics::widthMm(t.font, t.text) <= width && !t.text.contains(u'\n'))
            continue;
        FontSpec font = t.font;
        // From 8 points with a floor of 6, the sizes tried are 7.5, 7, 6.5 and 6.
        while (widestWord(font, t.text) > width && font.pointSize - 0.5 >= minPoints)
            font.pointSize -= 0.5;
        const QStringList lines = metrics::wrap(font, t.text, width);
        const double needed = static_cast<double>(lines.size()) * metrics::lineHeightMm(font);
        t.font = font;
        t.overflow = Overflow::Wrap;
        if (needed > t.rect.height()) {
            growth = std::max(growth, needed - t.rect.height());
            t.rect.setHeight(needed);
        }
    }
    if (growth <= 0)
        return;
    // What stands below the captions (their line) moves down with them.
    for (const auto& e : band.elements())
        if (e->rect.top() >= captionsBottom - 0.01)
            e->rect.translate(0, growth);
    band.height += growth;
}

double addCaptionedRows(Band& band, const std::vector<const Text*>& captions, const std::vector<QStringList>& rows,
                        const CaptionedRows& style, Line* closingLine)
{
    const double rowHeight = px(style.pitchPx);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const double top = px(static_cast<double>(k + 1) * style.pitchPx + style.offsetPx);
        for (std::size_t c = 0; c < captions.size(); ++c) {
            const Text* caption = captions[c];
            if (!caption)
                continue;
            // A row with fewer texts than captions gets empty texts in its last columns, as
            // value() allows an index past the end.
            Text& t = band.addText(QRectF(caption->rect.left(), top, caption->rect.width(), rowHeight),
                                   rows[k].value(static_cast<qsizetype>(c)), style.font, caption->alignment);
            t.background = band.color;
        }
    }
    // Two rows with a pitch and extra of 30 give 2 × 30 + 30 = 90 pixels, which puts the closing
    // line at 88.
    band.height = px(static_cast<double>(rows.size()) * style.pitchPx + style.extraPx);
    if (closingLine)
        closingLine->rect.moveTop(band.height - px(2));
    return band.height;
}

} // namespace report
