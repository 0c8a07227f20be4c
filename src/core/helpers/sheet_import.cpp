/*
 * Reads spreadsheet cells into database fields and drives an import over a range of rows.
 * runImport wraps each row in an ImportRow and hands it to run.writeRow; every read there goes
 * through cell(), which records the column. A refused cell throws ImportCellError, which runImport
 * turns into the outcome's error text. Rows are stored in batch transactions with a savepoint for
 * each row, so a failure loses its own row but not the earlier ones, provided the batch still
 * commits.
 */
#include "core/helpers/sheet_import.h"

#include <QElapsedTimer>
#include <cmath>

#include "core/settings/auto_code_engine.h"
#include "core/settings/invoice_side_defaults.h"
#include "db/errors.h"
#include "db/field.h"
#include "db/field_format.h"
#include "db/table.h"
#include "db/transaction.h"
#include "platform/spreadsheet_error.h"
#include "ui/progress.h"

namespace core {

namespace {

using platform::CellType;

// Why a batch could not be stored.
QString batchFailureText(std::exception_ptr failure)
{
    // Rethrowing lets the handlers choose by type. A db::Abort gives the general sentence at the
    // end, not its own text.
    try {
        std::rethrow_exception(failure);
    } catch (const db::Abort&) {
        // The rule that refused has said why.
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("Kayıt yapılamadı.");
}

} // namespace

// The message is held twice: as UTF-8 for what() and as a QString for display without conversion.
ImportCellError::ImportCellError(int row, int column, const QString& message)
    : std::runtime_error(message.toStdString()), row_(row), column_(column), message_(message)
{
}

std::optional<double> importNumberText(const QString& text)
{
    return db::format::parseNumber(text);
}

const platform::SpreadsheetCell& ImportRow::cell(int column) const
{
    // Recorded before the check and in a mutable member, so that const reads still leave runImport
    // the column to name.
    column_ = column;
    if (column <= 0)
        throw ImportCellError(row_, column, QStringLiteral("Sütun belirtilmemiş"));
    return cells_.cell(column);
}

QString ImportRow::text(int column) const
{
    return cell(column).text();
}

double ImportRow::number(int column, const QString& caption) const
{
    const platform::SpreadsheetCell& c = cell(column);
    // Builds the error without throwing it, so that each use below is a visible throw.
    const auto refusal = [&](const QString& text, db::RefusedAs what) {
        return ImportCellError(row_, column, db::refusedValueText(caption, text, what));
    };
    switch (c.type) {
    case CellType::Empty: return 0.0;
    case CellType::Number:
    case CellType::Boolean: {
        const double value = *c.number();
        // A number cell the file could not hold as a number (not finite) is no number at all.
        if (!std::isfinite(value))
            throw refusal(c.value.toString(), db::RefusedAs::Number);
        if (!db::format::fitsNumberLimit(value))
            throw refusal(db::format::formatGeneral(value), db::RefusedAs::TooLarge);
        return value;
    }
    case CellType::Text: {
        const QString text = c.text();
        // A text of blanks only counts as an empty cell.
        if (text.trimmed().isEmpty())
            return 0.0;
        const db::format::NumberReading reading = db::format::readNumber(text);
        if (reading.kind == db::format::NumberText::Number)
            return reading.value;
        throw refusal(text, reading.kind == db::format::NumberText::TooLarge ? db::RefusedAs::TooLarge
                                                                             : db::RefusedAs::Number);
    }
    // Error cells end here too, so an error in the sheet never passes as 0.
    default: throw refusal(c.text(), db::RefusedAs::Number);
    }
}

QVariant ImportRow::date(int column, const QString& caption) const
{
    const platform::SpreadsheetCell& c = cell(column);
    if (c.isEmpty() || (c.type == CellType::Text && c.text().trimmed().isEmpty()))
        return {};
    // An error cell is refused without trying to read a date from it.
    if (c.type != CellType::Error)
        if (const auto date = c.date(); date && date->isValid())
            return *date;
    throw ImportCellError(row_, column, db::refusedValueText(caption, c.text(), db::RefusedAs::Date));
}

QVariant ImportRow::time(int column, const QString& caption) const
{
    const platform::SpreadsheetCell& c = cell(column);
    if (c.isEmpty() || (c.type == CellType::Text && c.text().trimmed().isEmpty()))
        return {};
    if (c.type != CellType::Error)
        if (const auto time = c.time(); time && time->isValid())
            return *time;
    throw ImportCellError(row_, column, db::refusedValueText(caption, c.text(), db::RefusedAs::Time));
}

QVariant ImportRow::value(int column, CellKind kind, const QString& caption) const
{
    switch (kind) {
    case CellKind::Text: return text(column);
    case CellKind::Number: return number(column, caption);
    case CellKind::Date: return date(column, caption);
    case CellKind::Time: return time(column, caption);
    }
    // Reached only by a kind outside the enum.
    return {};
}

void ImportRow::assign(db::Field& field, int column, CellKind kind, const QString& caption) const
{
    // The this-> is needed because the new variable hides the method of the same name.
    const QVariant value = this->value(column, kind, caption);
    // A blank date or time arrives as an invalid QVariant. A blank number cell has already become
    // 0 and is set as a value.
    if (!value.isValid()) {
        field.clear();
        return;
    }
    if (value.typeId() == QMetaType::QString && field.type() == db::FieldType::Alpha && field.size() > 0) {
        // Counted as the field counts: without the characters it never stores.
        QString stored = value.toString();
        db::format::removeStrippedCharacters(stored);
        // With a field size of 10, a text of 11 characters passes if one of them is stripped.
        if (stored.size() > field.size())
            throw ImportCellError(row_, column,
                                  db::refusedValueText(caption, stored, db::RefusedAs::TooLong, field.size()));
    }
    try {
        // The field's own refusal is rethrown as a cell error so that it carries the row and
        // column.
        field.setValue(value);
    } catch (const db::ValueError& e) {
        throw ImportCellError(row_, column, e.messageWith(caption));
    }
}

int takeImportBatchNumber(db::Table& dty_ayar)
{
    if (!dty_ayar.isActive())
        dty_ayar.open();
    dty_ayar.edit(); // an empty settings table gets its row
    db::Field& last = dty_ayar.fieldByName(invoice_default_fields::kLastImportBatch);
    // The first number is 1001; a stored 1001 gives 1002.
    const int number = last.isNull() ? 1001 : int(last.asInteger()) + 1;
    last.setAsInteger(number);
    dty_ayar.post();
    return number;
}

QString importFailureText(int row, int column, const QString& reason)
{
    QString text = QStringLiteral("Excel dosyasının %1. satırı").arg(row);
    // A column of 0 means no cell is to blame and is left out. Row 7 with column 3 gives "Excel
    // dosyasının 7. satırı, C sütunu aktarılamadı."
    if (column > 0)
        text += QStringLiteral(", %1 sütunu").arg(columnLetters(column));
    text += QStringLiteral(" aktarılamadı.");
    if (!reason.isEmpty())
        text += QStringLiteral("\r\r") + reason;
    return text;
}

QString importOutcomeText(const ImportOutcome& outcome, int batchNumber, const QString& listedIn)
{
    // Failure is tested before cancel because a cancelled run whose commit then fails has both
    // set. The arg() calls apply to the literal alone, so a percent sign in outcome.error stays as
    // it is.
    if (!outcome.ok())
        return outcome.error
            + QStringLiteral("\r\rBu satırdan önce aktarılan %1 kayıt, Toplu İşlem Numarası %2 ile %3 "
                             "listelenir.")
                  .arg(outcome.written)
                  .arg(batchNumber)
                  .arg(listedIn);
    if (outcome.cancelled)
        return QStringLiteral("İşlem iptal edildi. Aktarılan %1 kayıt, Toplu İşlem Numarası %2 ile %3 listelenir.")
            .arg(outcome.written)
            .arg(batchNumber)
            .arg(listedIn);
    return {};
}

QString importProgressText(const QString& title, int total, int done)
{
    return QStringLiteral("%1\nToplam %2 Kayıt Alınacak\n%3. Kayıt İşleniyor..").arg(title).arg(total).arg(done);
}

ImportOutcome runImport(const db::Database& database, platform::SpreadsheetRowReader& sheet, const ImportRun& run)
{
    ImportOutcome outcome;
    int row = run.firstRow;
    int done = 0;
    // Rows past the sheet's last row holding a cell are no rows: they would make blank records.
    const int lastRow = std::min(run.lastRow, sheet.lastRow());
    // The sheet's row at hand: the first holding a cell at or after the row being written (read
    // when the run reaches it; a row number of 0 is before every row).
    platform::SpreadsheetRow next;
    bool more = true;
    // Stands in for rows without cells. It must outlive each ImportRow, which keeps a reference to
    // its row and no copy.
    const platform::SpreadsheetRow noCells;
    // The window closes when the run ends, also when an error passes.
    const int total = std::max(0, lastRow - run.firstRow + 1);
    // Rows 2 to 10 give a total of 9; a range that ends before it starts gives 0 and the loop
    // below is not entered.
    ui::ProgressRun progress(importProgressText(run.title, total, 0), total, ui::Cancel::Offered);
    // The bar follows every row; the text is repainted a few times a second.
    QElapsedTimer sinceText;
    sinceText.start();
    // At least 1, since with 0 the inner loop would never advance the row and the outer loop would
    // not end.
    const int batchSize = std::max(1, run.batchSize);
    std::optional<HeldCodeNumbers> numbers;
    if (run.codeSettings)
        numbers.emplace(*run.codeSettings);
    while (row <= lastRow && outcome.ok() && !outcome.cancelled) {
        db::Transaction batch(database);
        if (numbers)
            numbers->batchStarted();
        // Kept for a failed commit: if the first batch wrote 500 rows and the second cannot be
        // committed, written goes back to 500.
        const int writtenBefore = outcome.written;
        const int skippedBefore = outcome.skipped;
        for (int inBatch = 0; inBatch < batchSize && row <= lastRow; ++inBatch, ++row) {
            // Declared outside the try so that the column can still be read after a failure. It
            // stays empty when the reader itself fails, and the message then names the row only.
            std::optional<ImportRow> cells;
            QString reason;
            // Cleared only after the savepoint is committed, so every handler below leaves the row
            // marked as failed.
            bool failed = true;
            if (numbers)
                numbers->rowStarted();
            try {
                // A file that cannot be read further fails the row it was read for.
                while (more && next.number < row)
                    more = sheet.next(next);
                // If only rows 2 and 5 hold cells, row 3 makes the reader move on to 5. Rows 3 and
                // 4 then get noCells, while next waits until the run reaches row 5.
                cells.emplace(more && next.number == row ? next : noCells, row);
                // A row the reader could not take whole (a date before 1900) is refused, naming its cell.
                if (more && next.number == row && !next.refusal.isEmpty())
                    throw ImportCellError(row, 0, next.refusal);
                // An exception destroys the savepoint before a handler runs, so the row's changes
                // are rolled back by the time cancelRow is called.
                db::Transaction savepoint(database);
                // A skipped row commits its savepoint as well, so whatever writeRow stored before
                // returning false is kept.
                const bool written = run.writeRow(*cells);
                savepoint.commit();
                written ? ++outcome.written : ++outcome.skipped;
                failed = false;
            } catch (const ImportCellError& e) {
                reason = e.message();
            } catch (const platform::SpreadsheetError& e) {
                reason = e.message();
            } catch (const db::Abort&) {
                // The rule that refused the row has said why.
            } catch (const std::exception& e) {
                reason = QString::fromUtf8(e.what());
            }
            if (failed) {
                if (run.cancelRow)
                    run.cancelRow();
                if (numbers)
                    numbers->rowFailed();
                outcome.failedRow = row;
                outcome.error = importFailureText(row, cells ? cells->column() : 0, reason);
                // Leaves only the inner loop. The commit below still runs and keeps the rows
                // written before this one.
                break;
            }
            ++done;
            progress.target().setPosition(done);
            // The last row always updates the text, however little time has passed.
            if (done == total || sinceText.elapsed() >= 100) {
                progress.setLabel(importProgressText(run.title, total, done));
                sinceText.restart();
            }
            if ((run.progress && !run.progress(done)) || progress.cancelRequested()) {
                // A cancel that arrives after the last row is not counted, since the run is
                // complete. The row is advanced by hand because break skips the loop's own
                // increment.
                outcome.cancelled = row < lastRow;
                ++row;
                break;
            }
        }
        try {
            // Must come before the commit, so that the held code numbers are stored in the same
            // transaction as the rows that use them.
            if (numbers)
                numbers->batchEnding();
            batch.commit();
        } catch (...) {
            // Nothing of the batch is kept (its transaction rolls back).
            outcome.written = writtenBefore;
            outcome.skipped = skippedBefore;
            // A row failure already reported keeps its message; the commit error is told only when
            // there is none.
            if (outcome.ok())
                outcome.error = batchFailureText(std::current_exception());
            break;
        }
    }
    return outcome;
}

} // namespace core
