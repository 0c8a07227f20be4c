#pragma once

// What a band holds: texts (labels, field texts, multi-line texts, system texts), lines, rectangles
// and images. Positions are millimetres from the band's top-left corner.

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include "report/fonts.h"

namespace report {

class RowSource;

enum class Alignment { Left, Center, Right };

// Lines along chosen sides of an element; widths in design pixels (1 or 2 as layouts give them).
struct Frame {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    double widthPx = 1;
    QColor color = QColor(Qt::black);

    static Frame all(double widthPx = 1) { return Frame{true, true, true, true, widthPx}; }
    bool any() const { return left || top || right || bottom; }
};

class Element {
public:
    enum class Kind { Text, Line, Shape, Image };

    explicit Element(Kind kind) : kind_(kind) { }
    virtual ~Element() = default;
    Kind kind() const { return kind_; }

    QString name; // for finding it again (without regard to case)
    QRectF rect;  // mm, in the band
    bool visible = true;
    bool onlyWhenSeveralPages = false; // left out when the report has a single page
    Frame frame;
    QColor background; // invalid or transparent: none (the band's colour shows)

private:
    Kind kind_;
};

// What a text does with text that does not fit its rectangle.
enum class Overflow {
    Clip,        // one line per line break, cut at the rectangle
    Wrap,        // broken into lines at the width, cut at the height
    WrapAndGrow, // broken into lines at the width; the text and its band grow downwards
    AutoWidth,   // as wide (and as high) as the text: grows from the left, the right or the centre by alignment
};

// Data the report supplies itself. Date and time are taken once when the report is prepared; the
// page numbers when each page is painted.
enum class SystemData { None, Date, Time, DateTime, PageNumber, PageCount };

class Text : public Element {
public:
    Text() : Element(Kind::Text) { }

    // A label's text; the lines of a multi-line text joined by '\n'; the text put before system data
    // ("Sayfa " gives "Sayfa 2").
    QString text;
    // When set, the text is this field's display text on the current row: of `source` when given,
    // otherwise of the band's own rows (the report's detail rows for bands outside the data bands).
    QString field;
    RowSource* source = nullptr;
    SystemData system = SystemData::None;
    QString dateTimeFormat; // Qt format; empty: dd.MM.yyyy, HH:mm, dd.MM.yyyy HH:mm

    FontSpec font;
    Alignment alignment = Alignment::Left;
    Overflow overflow = Overflow::Clip;
};

// A straight line along the top edge (horizontal) or the left edge (vertical) of its rectangle.
class Line : public Element {
public:
    Line() : Element(Kind::Line) { }
    Qt::Orientation orientation = Qt::Horizontal;
    double widthPx = 1;
    QColor color = QColor(Qt::black);
};

// A rectangle: its frame sides and its fill (Element::frame, Element::background).
class Shape : public Element {
public:
    Shape() : Element(Kind::Shape) { }
};

enum class ImageMode {
    Stretch, // to the rectangle
    Center,  // natural size, centred, cut at the rectangle
    Natural, // natural size from the top-left corner, cut at the rectangle
};

// A picture; a file that is missing or unreadable gives an empty picture.
class Image : public Element {
public:
    Image() : Element(Kind::Image) { }
    QImage image;
    ImageMode mode = ImageMode::Stretch;

    bool loadFile(const QString& path);
};

} // namespace report
