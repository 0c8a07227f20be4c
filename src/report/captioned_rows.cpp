#include "report/captioned_rows.h"

#include "report/band.h"
#include "report/units.h"

namespace report {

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
            Text& t = band.addText(QRectF(caption->rect.left(), top, caption->rect.width(), rowHeight),
                                   rows[k].value(static_cast<qsizetype>(c)), style.font, caption->alignment);
            t.background = band.color;
        }
    }
    band.height = px(static_cast<double>(rows.size()) * style.pitchPx + style.extraPx);
    if (closingLine)
        closingLine->rect.moveTop(band.height - px(2));
    return band.height;
}

} // namespace report
