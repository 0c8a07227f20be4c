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

// Makes the captions of a band (its texts of fixed text that clip) fit their columns, so that no
// caption is cut: a caption that does not fit loses the blanks around it first; one whose longest word is wider than its column takes a smaller font (by
// half points, down to minPoints); one that is still wider than its column breaks into lines between
// words. A caption that needs more lines than its height holds grows downwards, the band grows by as
// much and the elements below the captions (the line under them) move down with it. The layout
// runs it on the column headers and the headers of sub-details; it does nothing to captions that fit.
void fitCaptions(Band& band, double minPoints = 6);

// rows[k][c] goes under captions[c]; a caption that is null leaves its column out. Returns the band's
// new height in mm.
double addCaptionedRows(Band& band, const std::vector<const Text*>& captions, const std::vector<QStringList>& rows,
                        const CaptionedRows& style = {}, Line* closingLine = nullptr);

} // namespace report
