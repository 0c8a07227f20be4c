#pragma once

// What the label card does to the label tables, apart from its screen: the sample record of an
// empty print list, the exact searches, and the import of label rows from a spreadsheet.

#include <QColor>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>
#include <array>
#include <functional>

namespace core {
class TData;
}
namespace db {
class Table;
}
namespace platform {
class SpreadsheetRowReader;
class SpreadsheetTable;
}

namespace labels {

// The sample record of an empty print list: number "12345" with the sample texts, saved; when the
// company has no design yet, its first design ("Dizayn-1") is saved with it. An existing design is
// never renamed. Nothing happens when the list already holds a row. True when a row was written.
bool addSampleRecord(core::TData& data);

// The ten sample texts, in order.
const std::array<QString, 10>& sampleTexts();

// The column number of the import boxes' letters: "A" .. "Z" 1 to 26, "AA" .. "CG" 27 to 85,
// anything else (lower case, blanks, "CH" and beyond) 0.
int labelColumnNumber(const QString& letters);

// Exact, case-sensitive searches; the view stays where it was when nothing matches.
bool locateLabelNumber(db::Table& view, const QString& number);
bool locateDesignName(db::Table& view, const QString& name);

// The font of text item n (1..10) of the design on the current row: colour (a system colour
// value gives the window text's black), name, whole points and the four styles; an empty field
// leaves the given default.
struct ItemFont {
    QColor color = Qt::black;
    QString family = QStringLiteral("Arial");
    int size = 10;
    bool bold = false, italic = false, underline = false, strikeOut = false;
    friend bool operator==(const ItemFont&, const ItemFont&) = default;
};
ItemFont readItemFont(const db::Table& design, int n);
// Writes the font of item n (the colour as the decimal text of its colour value) and saves the design.
void writeItemFont(db::Table& design, int n, const ItemFont& font);

// The paper names a design offers ("A3" .. "Tabloid", "Custom" among them).
QStringList paperNames();
// A standard paper name: one of the names above other than "Custom", exactly as written.
bool isStandardPaper(const QString& name);
// The portrait size in millimetres (width, length) a standard name stands for; "Default" gives
// `lastApplied` (the size applied before it); nothing for another name.
std::optional<QSizeF> standardPaperMm(const QString& name, QSizeF lastApplied);
// The paper choice of the design on the current row of `design`: a standard name writes its size
// into KAGIT_ENI and KAGIT_BOYU (and becomes `lastApplied`; a design already of that size is not
// put into edit); another name keeps the sizes typed. "Default" writes `lastApplied`.
void applyPaperChoice(db::Table& design, QSizeF& lastApplied);

// An import of label rows: the rows from `firstRow` to `lastRow` (inclusive) of the sheet, one new
// row of bar_bilgi each, also for an empty sheet row within the sheet; the end stops at the sheet's
// last row, and a row the reader refused (a cell it could not read) is left out and told. An
// empty letter box reads nothing; a chosen
// column fills its field with the cell as text (empty cells give empty fields); a non-empty
// `symbology` is written into Formati (otherwise the new row's default stays).
struct LabelImport {
    int firstRow = 0;
    int lastRow = 0;
    QString numberColumn; // letters, "" for none
    QString symbology;
    std::array<QString, 10> textColumns; // letters for YAZI_METNI_1 .. YAZI_METNI_10
};

// The caption of an import column box on the label screen: 0 the barcode number ("BARKOD
// NUMARASI"), 1 to 10 the texts ("Yazı Ekle -1" ...), as the screen shows them before " :".
QString labelImportCaption(int box);

// What an import left out or shortened, one line per cell or row, for the user. A label text is
// printed as far as it fits, so a cell longer than its field is kept cut, and told.
struct LabelImportNotes {
    QStringList cutCells;    // "3. satır, B sütunu (Yazı Ekle -2): en çok 30 karakter alınır, kısaltıldı."
    QStringList refusedRows; // the reader's reason, naming the cell
    bool isEmpty() const { return cutCells.isEmpty() && refusedRows.isEmpty(); }
    QString text() const;
};

// The last row an import of `request` reads from `sheet`: its end row, or the sheet's last row.
int importEndRow(const platform::SpreadsheetRowReader& sheet, const LabelImport& request);
int importEndRow(const platform::SpreadsheetTable& sheet, const LabelImport& request);

// Writes the rows (each saved on its own: a failure stops the run and the rows before stay);
// `progress` is told each row's ordinal from 1. The number of rows written; `notes` (when given)
// receives the cells cut to their field and the rows left out.
// The rows are read as they are written; the overload over a sheet in memory does the same.
int importLabelRows(core::TData& data, platform::SpreadsheetRowReader& sheet, const LabelImport& request,
                    const std::function<void(int)>& progress = {}, LabelImportNotes* notes = nullptr);
int importLabelRows(core::TData& data, const platform::SpreadsheetTable& sheet, const LabelImport& request,
                    const std::function<void(int)>& progress = {}, LabelImportNotes* notes = nullptr);

// The symbology a typed number suggests: a number of 13 digits whose last digit is its EAN-13 check
// digit is an EAN 13 number, so while the symbology is still the new row's "Code 128" (or empty)
// "EAN 13" is proposed; anything else keeps `current`.
QString proposedSymbology(const QString& number, const QString& current);

} // namespace labels
