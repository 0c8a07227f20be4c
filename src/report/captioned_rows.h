#pragma once

// Rows of texts added to a band at run time, each text under a caption of the band: the subtotal rows
// of a summary, the carried-over rows of a statement. Row k (from 1) stands at k × pitch + offset
// design pixels; each text takes its caption's left, width and alignment; the band becomes
// rows × pitch + extra pixels high, and a closing line, when given, moves to 2 pixels above its foot.

#include <QStringList>
#include <vector>

#include "report/fonts.h"

namespace report {

class Band;
class Line;
class Text;

struct CaptionedRows {
    double pitchPx = 30;
    double offsetPx = 0;
    double extraPx = 30;
    FontSpec font{QStringLiteral("Times New Roman"), 8, true};
};

// rows[k][c] goes under captions[c]; a caption that is null leaves its column out. Returns the band's
// new height in mm.
double addCaptionedRows(Band& band, const std::vector<const Text*>& captions, const std::vector<QStringList>& rows,
                        const CaptionedRows& style = {}, Line* closingLine = nullptr);

} // namespace report
