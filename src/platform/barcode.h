#pragma once

// Barcode symbols over libzint: whether a number can be encoded in a symbology, the natural width
// of its symbol, and drawing it with its rotation, quiet zones, bar height and human-readable line.
//
// Symbologies go by the names the label tables store. Each maps to one zint symbology:
//
// | name                 | zint                 | accepted text                                          |
// |----------------------|----------------------|--------------------------------------------------------|
// | "Codabar"            | BARCODE_CODABAR      | 0-9 - $ : / . +; start/stop A-D on both ends or none   |
// |                      |                      | (none: A and A are put around it)                      |
// | "Code 128"           | BARCODE_CODE128      | Latin-1 text, up to 80 characters                      |
// | "Code 2 of 5"        | BARCODE_C25IND       | digits, up to 45 (Industrial 2 of 5)                   |
// | "Code 39"            | BARCODE_CODE39       | 0-9 A-Z - . space $ / + %, up to 85 (no lower case)    |
// | "EAN 128"            | BARCODE_GS1_128      | GS1 element strings, AIs in (brackets) or [brackets]   |
// | "EAN 13"             | BARCODE_EANX         | 12 digits, or 13 with the right check digit            |
// | "EAN 8"              | BARCODE_EANX         | 7 digits, or 8 with the right check digit              |
// | "Interleaved 2 of 5" | BARCODE_C25INTER     | digits, up to 90 (an odd count gets a leading zero)    |
// | "UPC A"              | BARCODE_UPCA         | 11 digits, or 12 with the right check digit            |
// | "UPC E"              | BARCODE_UPCE         | 6 digits; 7 starting 0 or 1; 8 of those with the check |
//
// EAN 13, EAN 8 and UPC A go to zint without a typed check digit: it adds the digit itself.
// Any other name is no symbology: nothing is valid in it.

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;

namespace platform::barcode {

// The ten names, in the order the choosers list them.
QStringList symbologyNames();

// zint's number of the symbology, 0 for an unknown name.
int zintSymbology(const QString& name);

// Empty when `text` can be encoded in `symbology`; otherwise why not, in Turkish (zint's reason
// by its error number, or ours).
QString validate(const QString& symbology, const QString& text);
inline bool isValid(const QString& symbology, const QString& text)
{
    return validate(symbology, text).isEmpty();
}

// The check digit of a GTIN body (EAN 8, EAN 13, UPC A): the digit that makes the weighted sum a
// multiple of ten. -1 when the body holds anything but digits.
int gtinCheckDigit(const QString& body);

struct Style {
    double moduleMm = 0.33;    // width of the narrowest bar
    double barHeightMm = 12.0; // height of the bars (without the text line)
    int marginLeft = 5;        // inner margins, in modules
    int marginTop = 0;
    int marginRight = 5;
    int marginBottom = 0;
    bool quietZones = false; // also the symbology's own quiet zones, outside the margins
    bool showText = true;    // the human-readable line under the bars
    QFont font = QFont(QStringLiteral("Arial"), 8);
    QColor textColor = Qt::black;
    QColor barColor = Qt::black;
    int rotation = 0; // 0, 90, 180 or 270 degrees, clockwise
};

// One encoded symbol: its bars in modules and its human-readable text.
class Symbol {
public:
    // An invalid symbol (see error()) when the text cannot be encoded.
    Symbol(const QString& symbology, const QString& text);

    bool isValid() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    // Width of the bars, quiet zones excluded, in modules.
    int modules() const { return modules_; }
    // The symbology's own quiet zones, in modules (left, right).
    int quietLeft() const { return quietLeft_; }
    int quietRight() const { return quietRight_; }
    const QString& humanReadable() const { return text_; }

    // Size of the drawn symbol in millimetres before rotation: bars, margins, quiet zones and text.
    QSizeF unrotatedSizeMm(const Style& style) const;
    // The same after the style's rotation (width and height swapped at 90 and 270).
    QSizeF naturalSizeMm(const Style& style) const;

    // The bars and the text line's box in millimetres from the symbol's top-left corner, before
    // rotation (what paint() draws at rotation 0).
    std::vector<QRectF> barRectsMm(const Style& style) const;
    QRectF textRectMm(const Style& style) const;
    // Height of the text line in millimetres (0 without it).
    static double textLineMm(const Style& style);

    // Draws the symbol with its top-left corner at `topLeftMm`, painter units being millimetres.
    void paint(QPainter& painter, QPointF topLeftMm, const Style& style) const;

private:
    struct Bar {
        double x, width; // in modules
    };
    QString error_;
    QString text_;
    int modules_ = 0;
    int quietLeft_ = 0;
    int quietRight_ = 0;
    std::vector<Bar> bars_;
};

// Natural width of `text` in `symbology` in millimetres (0 when it cannot be encoded).
double naturalWidthMm(const QString& symbology, const QString& text, const Style& style = {});

} // namespace platform::barcode
