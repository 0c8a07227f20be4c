#pragma once

// The document renderer: the printable report of a document design (invoice, waybill, quote,
// information sheet) for the current invoice of `fatura` and its lines in `f_hrkt`, built on the
// report engine. Positions and sizes of a design are design pixels (1/96 inch) whatever the
// screen: a design prints the same size on every machine.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "report/page_setup.h"
#include "report/report.h"

namespace core {
class TData;
}
namespace db {
class Table;
}
namespace report {
class DataSetRowSource;
}

namespace designs {

// The paper of a design: the size name (ALPHA7; empty keeps A4, an unknown name gives A4, "Custom"
// the custom width × height), the orientation (ALPHA8: landscape when it reads "YATAY" in any
// case), the top and left margins in mm (NUMBER1, NUMBER2; the right and bottom ones 10 mm) and
// the output bin (ALPHA9).
struct DesignPaper {
    QString name;
    QString orientation;
    double customWidthMm = 0;  // KAGIT_ENI
    double customHeightMm = 0; // KAGIT_BOYU
    double topMm = 0;
    double leftMm = 0;
    QString bin; // ALPHA9: the printer's paper source by name; empty or unknown "Auto"
};
report::PageSetup pageSetupOf(const DesignPaper& paper);
// The page of the current design of f_dzyn.
report::PageSetup designPageSetup(const db::Table& design);
// The width the page prints across, paper less its left and right margins, in design pixels (1/96
// inch): what the designer lets objects take.
int printableWidthPx(const db::Table& design);

// The names of the fields the renderer works out itself.
bool isComputedField(const QString& name);
// The lines of a computed field for the current invoice of `fatura`; nullopt for other names.
std::optional<QStringList> computedFieldLines(core::TData& data, const QString& name);

// A report built for one print, with the row source it reads; used once, then dropped.
struct DocumentReport {
    DocumentReport();
    ~DocumentReport();
    report::Report report;
    std::unique_ptr<report::DataSetRowSource> lines;
};

// One design object, the current row of fd_nesne, on the report engine: its place in design
// pixels, its font and colour; a text's alignment, overflow and frame; a picture (loaded only from
// a readable image file).
QRectF objectRect(const db::Table& objects);
report::FontSpec objectFont(const db::Table& objects);
void styleObjectText(report::Text& text, const db::Table& objects);
void addObjectPicture(report::Band& band, const db::Table& objects);

// Builds the report of the current design of f_dzyn (its objects in fd_nesne) for the current
// invoice of `fatura` and its lines.
std::unique_ptr<DocumentReport> buildDocumentReport(core::TData& data);

} // namespace designs
