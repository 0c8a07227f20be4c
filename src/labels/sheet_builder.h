#pragma once

// The sheet builder: a label design and the labels of a print become a report of one page per
// sheet, each label's symbol, texts and (on request) cut frame at its slot. Preview, print and PDF
// are the report engine's.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "labels/sheet_layout.h"
#include "platform/barcode.h"
#include "report/fonts.h"
#include "report/page_setup.h"

namespace db {
class Table;
}
namespace report {
class Report;
}

namespace labels {

// One text item of a design.
struct TextItem {
    bool printed = false;
    int left = 0;      // whole millimetres from the label's left edge
    int top = 0;       // whole millimetres from the label's top edge
    int overflow = 0;  // 0 clip at the label's right edge, 1 wrap inside the label, 2 run past the edge
    int alignment = 0; // 0 left, 1 centre, 2 right
    report::FontSpec font;
};

// A design (a row of bardzyn) as the builder reads it.
struct Design {
    SheetGrid grid;
    QString paper = QStringLiteral("Default"); // Kagit_Boyutu
    QString bin = QStringLiteral("Auto");      // Kagit_Cikis_Birimi
    QString orientation = QStringLiteral("DİKEY");
    double paperWidth = 0;   // KAGIT_ENI, for a paper of the design's own size (0: not given)
    double paperHeight = 0;  // KAGIT_BOYU
    int rotation = 0;        // BARKOD_ACI: 0, 90, 180 or 270
    double barHeightPx = 45; // BAR_BOYU: the symbol's height in display pixels
    int marginLeft = 5, marginTop = 5, marginRight = 5, marginBottom = 5; // in modules
    bool hideBars = false;                                                // BAR_CIZGILERINI_GOSTERME
    report::FontSpec barFont{QStringLiteral("Arial"), 8};
    std::array<TextItem, 10> items;
};

// One label's data (a row of barbilgi).
struct LabelRecord {
    QString number;    // Numarasi
    QString symbology; // Formati
    std::array<QString, 10> texts;
    QVariant copies; // BASKI_ADEDI
};

// The design on the current row of `bar_dzyn` and the record on the current row of `bar_bilgi`.
// The printed sheet takes its template symbol's own values where the design leaves a value empty
// (bars 45 px high, quiet-zone margins left 5, top 0, right 5, bottom 0).
Design readDesign(const db::Table& design);
// The design as the card's live and page previews draw it: empty quiet-zone margins are 5 each
// and an empty BAR_BOYU 55 px; everything else as readDesign.
Design readPreviewDesign(const db::Table& design);
LabelRecord readRecord(const db::Table& record);

// Width of one module of the symbols: the nominal 0.33 mm of EAN and UPC, so that a print at
// 150 dpi still scans (one display pixel, 0.26 mm, falls between a printer's dots there).
inline constexpr double kModuleMm = 0.33;

// The barcode layer's style of a design's symbols.
platform::barcode::Style symbolStyle(const Design& design);

// How the report's paper is set from the design: the name compared without regard to case against
// the standard names; "Custom", "Ozel", "Yeni" and "New" (and an empty name with the design's own
// width and height) the design's own size; any other name A4. Landscape only for "YATAY" exactly.
void applyPaper(report::Report& report, const Design& design);

// The labels of a print: each record once with the number of labels it gives in turn, and the
// sheets worked out from the count, so that a run of any size takes the memory of its records only.
class PrintRun {
public:
    // Adds `count` labels of `record` after those already in the run (none when below 1).
    void add(const LabelRecord& record, qint64 count);
    // Where the labels go: from `firstSlot` of sheets of `capacity` slots (see splitSheets).
    void setSlots(int firstSlot, int capacity);

    qint64 labelCount() const { return ends_.empty() ? 0 : ends_.back(); }
    // Label `index` (0-based) in print order.
    const LabelRecord& label(qint64 index) const;
    const std::vector<LabelRecord>& records() const { return records_; }

    qint64 sheetCount() const;
    // The slots sheet `index` fills; the first from the first slot, the others from 1.
    SheetSlots sheet(qint64 index) const;
    // The first label of sheet `index`.
    qint64 firstLabelOf(qint64 index) const;

    bool frames = true; // "Çizgi Yazdır": cut frames around the labels

private:
    std::vector<LabelRecord> records_;
    std::vector<qint64> ends_; // labels up to and with record i
    int firstSlot_ = 1;
    int capacity_ = 0;
};

// The most copies a label row takes (BASKI_ADEDI); more is refused when typed.
inline constexpr int kMaxCopies = 100000;
// The refusal's text.
QString tooManyCopiesText();

// A single record on `count` slots from `firstSlot` (one sheet, or more when it runs past it).
PrintRun singleRun(const LabelRecord& record, int firstSlot, int count, int capacity);
// A list print: every record for its copies (copiesOf), from `firstSlot` on as many sheets as it
// takes; no label is dropped.
PrintRun listRun(const std::vector<LabelRecord>& records, int firstSlot, int capacity);

// The rows whose number cannot be drawn in their symbology, as "<row>. satır: <number> (<symbology>)
// - <why>" (rows counted from 1 in the order given); an empty number prints no symbol by design and
// is not one of them. A list print leaves out the rows that print no label.
QStringList unprintableSymbolRows(const std::vector<LabelRecord>& records, bool listPrint);
// The warning that names them, shown before anything is printed.
QString unprintableSymbolsText(const QStringList& rows);

// The fit check of a sheet's symbol: a warning text for each sum of the symbol's approximate size
// and its offset that is larger than the label (whole millimetres). At 0 and 180 degrees the
// width of the card's preview symbol (given only while the card is open) against ETIKET_ENI, then
// the height (BAR_BOYU) against ETIKET_BOYU; at 90 and 270 the width (BAR_BOYU) against ETIKET_ENI and
// the height (the number's natural length) against ETIKET_BOYU. Shown as warnings titled "Bilgi";
// the labels print as laid out all the same.
QStringList fitWarnings(const Design& design, const LabelRecord& record,
                        std::optional<double> cardSymbolWidthMm = std::nullopt);

// Sheet `index` of a run on its own: its slots and its labels.
PrintRun sheetOf(const PrintRun& run, qint64 index);

// The "HATA" text of a part of the page setup the printer did not take (the paper by its name).
QString pageRefusalText(report::PageRefusal refusal, const QString& paperName);

// The report of a run: one page per sheet (it keeps its own copy of the design and the run). A
// paper size, paper source or landscape turn the printer does not take is told in a "HATA" box.
std::unique_ptr<report::Report> buildSheets(const Design& design, const PrintRun& run);

} // namespace labels
