#pragma once

// What the spreadsheet imports of stock cards, accounts and account movements share: reading a
// row's cells as the import fields want them, the batch number of an opening, and the run over a
// row range with its transactions, progress, cancel and failure report.
//
// A run shows its progress on the program's progress window, which offers a cancel.
// A run writes its rows in batches: one transaction per batch, each row in a savepoint of its own.
// A row that fails is rolled back whole (its tables are cancelled by the caller's hook), the rows
// before it are committed and the run stops with a message naming the spreadsheet row and, when
// a cell was being read, its column. A row the reader refused (platform::SpreadsheetTable::rowRefusal,
// a date before 1900) fails so with the reader's reason, which names the cell. A cancel between two rows commits the rows written so far:
// a cancelled run keeps whole rows only. The automatic code numbers the rows raise are posted to
// the settings row once per batch (HeldCodeNumbers), not once per row.

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <stdexcept>

#include "platform/sheet_address.h"
#include "platform/spreadsheet_rows.h"

namespace db {
class Database;
class Field;
class Table;
} // namespace db

namespace core {

// The kinds of value an import field reads from its cell.
enum class CellKind { Text, Number, Date, Time };

// A cell that does not hold what its field needs.
class ImportCellError : public std::runtime_error {
public:
    ImportCellError(int row, int column, const QString& message);
    int row() const { return row_; }
    int column() const { return column_; }
    const QString& message() const { return message_; }

private:
    int row_;
    int column_;
    QString message_;
};

// The column letters of a column number ("A" for 1, "CG" for 85).
using platform::columnLetters;

// A number typed as text, read by the program's one rule (db::format::parseNumber): "12,5", "-3",
// "1250,50", with dots or blanks grouping thousands "1.250,50", "1 250,50". A dot that groups no
// thousands, as in "12.5", is no number (it is never guessed). nullopt when it is no number or too
// large.
std::optional<double> importNumberText(const QString& text);

// One spreadsheet row as the import fields read it. Every read remembers the column, so that a
// failure while the row is written names the cell.
class ImportRow {
public:
    // `cells` is the sheet's row of that number (none for a row that holds no cell).
    ImportRow(const platform::SpreadsheetRow& cells, int row) : cells_(cells), row_(row) { }

    int row() const { return row_; }
    // The column last read (0 before the first read).
    int column() const { return column_; }

    // The reads below refuse a cell that does not hold what its field needs with a message that
    // names the field by `caption`, the text of its box on the import screen (none: "Yazılan ...").

    // The cell as the reader gave it.
    const platform::SpreadsheetCell& cell(int column) const;
    // The cell's value as text (numbers with a decimal comma, dates dd.MM.yyyy).
    QString text(int column) const;
    // An empty cell gives 0; a text is read by importNumberText (a well-formed number beyond the
    // program's limit is "çok büyük", anything else "bir sayı değil"); anything else throws.
    double number(int column, const QString& caption = {}) const;
    // An empty cell gives a blank (invalid) value; a date cell its date; a text dd.MM.yyyy.
    QVariant date(int column, const QString& caption = {}) const;
    // An empty cell gives a blank value; a time cell its time; a text HH:mm:ss.
    QVariant time(int column, const QString& caption = {}) const;
    // The value of a field of the given kind.
    QVariant value(int column, CellKind kind, const QString& caption = {}) const;
    // Puts the cell's value of the given kind into the field (an empty cell clears it). A text
    // longer than the field holds is refused, never cut: "\"<caption>\" alanına yazılan \"...\" çok
    // uzun: bu alana en çok N karakter yazılabilir." — the run stops at the row, which the failure
    // text names with its column. A value the field itself refuses is told with the caption too.
    void assign(db::Field& field, int column, CellKind kind, const QString& caption) const;
    // Every cell is read: a failure from here on (the post) names the row only.
    void readingDone() { column_ = 0; }

private:
    const platform::SpreadsheetRow& cells_;
    int row_;
    mutable int column_ = 0;
};

// Takes the batch number of an import screen's opening: dty_ayar.SHORT10 + 1, or 1001 when it is
// empty, posted. The number taken.
int takeImportBatchNumber(db::Table& dty_ayar);

// The outcome of a run.
struct ImportOutcome {
    int written = 0; // rows written
    int skipped = 0; // rows the pass left out (an empty key with its box unticked, ...)
    bool cancelled = false;
    int failedRow = 0; // the spreadsheet row that failed (0: none)
    QString error;     // the message for the user (empty: the run went through or was cancelled)
    bool ok() const { return error.isEmpty(); }
};

struct ImportRun {
    // The heading of the progress window ("LÜTFEN BEKLEYİN.. ..."); under it "Toplam N Kayıt
    // Alınacak" and "n. Kayıt İşleniyor..".
    QString title;
    int firstRow = 1;
    int lastRow = 0;
    int batchSize = 500; // rows per transaction
    // Writes one row; false when the row is skipped. A thrown error fails the row.
    std::function<bool(ImportRow& row)> writeRow;
    // Puts the tables a failed row left in insert or edit back to browse.
    std::function<void()> cancelRow;
    // Called after every row with the number of rows done; false cancels the run.
    std::function<bool(int done)> progress;
    // The company settings row (i_ayar) whose automatic code numbers the rows raise; null: none.
    db::Table* codeSettings = nullptr;
};

// The progress window's text after `done` of `total` rows.
QString importProgressText(const QString& title, int total, int done);

// Runs the rows first..last of the sheet (none when last < first); a range that runs past the
// sheet's last row holding a cell ends there — rows beyond it are no rows. On the program's progress
// window (ui::progress()) with its cancel button: a cancel, there or by run.progress, stops the
// run between two rows.
// The rows are read one by one as they are written (the reader gives those holding a cell; the
// rows between them are empty rows).
ImportOutcome runImport(const db::Database& database, platform::SpreadsheetRowReader& sheet, const ImportRun& run);

// What the screen tells after a run that failed or was cancelled (empty after a run that went
// through): the failure, or the cancel, with the rows kept and where the batch is listed
// ("Stok Listesinde").
QString importOutcomeText(const ImportOutcome& outcome, int batchNumber, const QString& listedIn);

// The message of a failed row: "Excel dosyasının 7. satırında (C sütunu) kayıt yapılamadı: <reason>".
QString importFailureText(int row, int column, const QString& reason);

} // namespace core
