#pragma once

// Layout files: a printed layout kept as a file of our own XML format (root `kalveros-layout`,
// version 1): the page, the bands and their objects, with the datasets and fields they print. No
// script of any kind: what a layout cannot say in data, the program that prints it adds (computed
// lines by tag, rules by object name). Read and written through the platform XML layer, which never
// reads anything outside the file (no DTD, no external entities).
//
// Units: positions, sizes and band heights are design pixels, 1/96 inch, on every machine; paper
// sizes and margins are millimetres; font sizes points. The format is documented in
// src/designs/README.md.

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "report/elements.h"
#include "report/fonts.h"
#include "report/page_setup.h"

namespace report {
class Band;
class Element;
class Report;
class RowSource;
} // namespace report

namespace report::layout {

inline constexpr int kFormatVersion = 1;
// What a layout file may hold: its size in bytes and how deep its bands nest. A larger or deeper
// file is refused before it is read into memory or walked.
inline constexpr qint64 kMaxLayoutFileBytes = 16 * 1024 * 1024;
inline constexpr int kMaxBandDepth = 32;

// A file that cannot be read (missing, not XML, not a layout, a newer version) or written. The
// message is meant for the user.
class LayoutFileError : public std::runtime_error {
public:
    explicit LayoutFileError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

struct Object {
    enum class Kind { Text, Picture, Line, Rectangle };
    Kind kind = Kind::Text;
    QString name; // unique in the file, found without regard to case
    QRectF rect;  // design pixels in the band
    bool visible = true;
    report::Frame frame; // sides and width in design pixels
    QColor background;   // invalid: none
    // Text: fixed text (lines joined by '\n'), or a field of a dataset; tag 9 with a tag text asks
    // the printing program for the lines.
    QString text;
    QString dataset;
    QString field;
    int tag = 0;
    QString tagText;
    report::SystemData system = report::SystemData::None; // date, time, page number: `text` comes before
    bool onlyWhenSeveralPages = false;
    report::FontSpec font;
    report::Alignment alignment = report::Alignment::Left;
    report::Overflow overflow = report::Overflow::Clip;
    // Picture: an image file, loaded only when it is one.
    QString file;
    report::ImageMode imageMode = report::ImageMode::Natural;
    // Line.
    Qt::Orientation orientation = Qt::Horizontal;
    double lineWidthPx = 1;
    QColor lineColor = QColor(Qt::black);
};

enum class BandKind {
    Title,        // first page
    PageHeader,   // every page
    ColumnHeader, // every page, under the page header
    Detail,       // once per row of its dataset
    SubDetail,    // inside a detail or sub-detail: once per row of its dataset under each master row
    Header,       // a sub-detail's header
    Footer,       // a sub-detail's footer
    Summary,      // after the last row
    PageFooter,   // foot of every page
    Child,        // printed right after the band that holds it
};

struct Band {
    BandKind kind = BandKind::Title;
    QString name;
    double height = 0; // design pixels
    QString dataset;   // detail and sub-detail: the rows it walks
    bool enabled = true;
    bool alignToBottom = false;
    QColor color;
    QColor alternateColor; // detail: every second row
    std::vector<Object> objects;
    std::vector<Band> bands; // children; sub-details of a data band; header and footer of a sub-detail
};

struct Page {
    QString paper = QStringLiteral("A4"); // the report engine's paper names, "Custom", "Default"
    report::Orientation orientation = report::Orientation::Portrait;
    QSizeF customSizeMm; // width × height of "Custom"
    report::Margins marginsMm;
    QString bin = QStringLiteral("Auto"); // the printer's paper source by name
};

struct LayoutFile {
    int version = kFormatVersion;
    QString title;
    Page page;
    std::vector<Band> bands;

    // Found without regard to case, through every band; nullptr when missing.
    Object* findObject(const QString& name);
    const Object* findObject(const QString& name) const;
    Band* findBand(const QString& name);
    // The band that holds the object of that name.
    Band* bandOf(const QString& objectName);
    // A name no object of the file has: the prefix and the first free number ("Memo1", "Memo2", …).
    QString uniqueName(const QString& prefix) const;
    // Calls `visit` for every band, outermost first.
    void forEachBand(const std::function<void(Band&)>& visit);
};

// Reads a layout file. Throws LayoutFileError naming the file (in Turkish): missing or unreadable,
// larger than kMaxLayoutFileBytes, bands nested deeper than kMaxBandDepth, not XML, no
// `kalveros-layout` root, a version above ours.
LayoutFile readLayoutFile(const QString& path);
LayoutFile readLayout(const QByteArray& bytes, const QString& origin = {});
// Writes it; the old file is replaced only when the whole new one is written.
void writeLayoutFile(const LayoutFile& layout, const QString& path);
QByteArray layoutBytes(const LayoutFile& layout);

// The page of the report engine for a layout's page.
report::PageSetup pageSetupOf(const Page& page);

// What a layout is filled with when it is printed.
struct Bindings {
    // The rows of the detail band's dataset (by name, without regard to case); a sub-detail walks
    // its master's child of its dataset's name.
    std::map<QString, report::RowSource*> rows;
    // A field of a dataset no data band walks (a document's header): its display text; nullopt
    // prints nothing.
    std::function<std::optional<QString>(const QString& dataset, const QString& field)> fieldText;
    // The lines of a tag-9 object by its tag text; nullopt leaves the object as the file has it.
    std::function<std::optional<QStringList>(const QString& tagText)> taggedLines;
};

// What was built from which object and band, for the rules a program adds by name.
struct Built {
    std::map<QString, report::Element*> elements; // upper-cased object name
    std::map<QString, report::Band*> bands;       // upper-cased band name
    report::Element* element(const QString& name) const;
    report::Band* band(const QString& name) const;
};

// Builds `out` from the layout: page, bands, objects (design pixels to millimetres), fields bound,
// tagged objects filled, pictures loaded only from image files.
Built buildReport(const LayoutFile& layout, report::Report& out, const Bindings& bindings);

} // namespace report::layout
