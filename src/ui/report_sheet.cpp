#include "ui/report_sheet.h"

#include <charconv>
#include <cmath>

#include "db/field.h"
#include "db/read_fields_held.h"
#include "db/table.h"
#include "platform/colors.h"
#include "platform/excel_dates.h"
#include "platform/number_format.h"
#include "platform/xlsx_writer.h"
#include "ui/progress.h"
#include "ui/sheet_export.h"

#include <optional>
#include <variant>

namespace ui {

namespace {

constexpr double kHeaderHeight = 28.571428571428573;

QColor exportBlue()
{
    return platform::colors::fromTColor(6965248);
}
QColor palette(int index)
{
    return platform::colors::excelPaletteColor(index).value_or(QColor());
}

platform::HorizontalAlignment alignmentOf(const GridColumn& column, const db::Field* field)
{
    if (column.alignment & Qt::AlignRight)
        return platform::HorizontalAlignment::Right;
    if (column.alignment & Qt::AlignHCenter)
        return platform::HorizontalAlignment::Center;
    if (column.alignment & Qt::AlignLeft)
        return platform::HorizontalAlignment::Left;
    if (field && field->isNumeric())
        return platform::HorizontalAlignment::Right;
    return platform::HorizontalAlignment::Left;
}

std::vector<GridColumn> chosen(const std::vector<GridColumn>& columns, bool hiddenToo)
{
    std::vector<GridColumn> out;
    for (const GridColumn& c : columns)
        if (c.visible || hiddenToo)
            out.push_back(c);
    return out;
}

QString titleOf(const GridColumn& column, db::Table& rows)
{
    if (!column.title.isEmpty())
        return column.title;
    const db::Field* field = rows.isActive() ? rows.findField(column.field) : nullptr;
    return field ? field->displayLabel() : column.field;
}

bool isMoment(const db::Field& field)
{
    const db::FieldType t = field.type();
    return t == db::FieldType::Date || t == db::FieldType::Time || t == db::FieldType::Timestamp;
}

// The spreadsheet format of a date, time or date-time field: its display format.
QString momentFormat(const db::Field& field)
{
    QString shown = field.displayFormat();
    if (shown.isEmpty())
        shown = field.type() == db::FieldType::Date ? QStringLiteral("dd.mm.yyyy")
            : field.type() == db::FieldType::Time   ? QStringLiteral("hh:nn:ss")
                                                    : QStringLiteral("dd.mm.yyyy hh:nn:ss");
    return platform::excel::dateFormatCode(shown);
}

// A number as a cell holds it: the double read back from its 15 significant digits, so that the
// residue of a sum of doubles does not reach the sheet (5282.07, not 5282.070000000001) while a
// price or a rate keeps every decimal it has.
double shownNumber(double value)
{
    if (!std::isfinite(value) || value == std::trunc(value))
        return value;
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    double shown = value;
    std::from_chars(text, written.ptr, shown);
    return shown;
}

// Amounts and quantities go to the sheet as numbers; whole-number fields (record numbers, counters)
// are keys, not figures, and go as their text.
bool isAmount(const db::Field& field)
{
    const db::FieldType t = field.type();
    return t == db::FieldType::Number || t == db::FieldType::Money || t == db::FieldType::Bcd;
}

// The word of a Boolean: its own display words when it has them, else "Evet" / "Hayır".
QString booleanWord(const db::Field& field)
{
    if (!field.displayValues().isEmpty())
        return field.displayText();
    return field.asBoolean() ? QStringLiteral("Evet") : QStringLiteral("Hayır");
}

// The format of a field's cell: dates and times as the field shows them; amounts in the export's
// amount format, or as the field shows them when the export sets none; the rest as text.
QString cellFormat(const db::Field& field, const ListSheetOptions& options)
{
    if (isMoment(field))
        return momentFormat(field);
    if (!isAmount(field) || options.allText)
        return platform::kTextFormat;
    if (!options.numberFormat.isEmpty() && options.numberFormat != platform::kTextFormat)
        return options.numberFormat;
    return platform::xlsxCodeOfDisplayFormat(field.displayFormat());
}

enum class ValueKind { Logical, Moment, Amount, Text };

ValueKind valueKind(const db::Field& field)
{
    if (field.type() == db::FieldType::Logical)
        return ValueKind::Logical;
    if (isMoment(field))
        return ValueKind::Moment;
    if (isAmount(field))
        return ValueKind::Amount;
    return ValueKind::Text;
}

// A field's value into a cell whose style already carries the field's format (cellFormat): a
// Boolean's word, a date's serial number, an amount's number, else the field's text.
void putValue(platform::Sheet& sheet, int row, int column, const db::Field& field, ValueKind kind)
{
    if (field.isNull())
        return;
    switch (kind) {
    case ValueKind::Logical: sheet.setText(row, column, booleanWord(field)); return;
    case ValueKind::Amount: sheet.setNumber(row, column, shownNumber(field.asFloat())); return;
    case ValueKind::Text: sheet.setText(row, column, field.displayText()); return;
    case ValueKind::Moment: break;
    }
    // A date the spreadsheet cannot hold (before 1900) stays its text.
    const std::optional<double> serial = field.type() == db::FieldType::Time
        ? std::optional<double>(platform::excel::serialFromTime(field.asTime()))
        : field.type() == db::FieldType::Date ? platform::excel::serialFromDate(field.asDate())
                                              : platform::excel::serialFromDateTime(field.asDateTime());
    if (serial)
        sheet.setNumber(row, column, *serial);
    else
        sheet.setText(row, column, field.displayText());
}

void writeCell(platform::Sheet& sheet, int row, int column, const db::Field& field, const ListSheetOptions& options,
               platform::CellStyle style)
{
    // The style first: the value then finds the cell's format set and leaves it.
    style.numberFormat = cellFormat(field, options);
    sheet.setStyle(row, column, style);
    putFieldValue(sheet, row, column, field);
}

void writeHeaderRow(platform::Sheet& sheet, int row, const std::vector<GridColumn>& columns, db::Table& rows,
                    const QColor& fill)
{
    for (int c = 0; c < int(columns.size()); ++c) {
        const GridColumn& column = columns[std::size_t(c)];
        platform::CellStyle s;
        s.bold = true;
        s.border = true;
        s.fontColor = exportBlue();
        s.fill = fill;
        s.vertical = platform::VerticalAlignment::Center;
        s.horizontal = alignmentOf(column, rows.isActive() ? rows.findField(column.field) : nullptr);
        sheet.setText(row, c + 1, titleOf(column, rows));
        sheet.setStyle(row, c + 1, s);
    }
    sheet.setRowHeight(row, kHeaderHeight);
}

} // namespace

void forEachListedRow(db::Table& rows, const std::function<void()>& each)
{
    if (!rows.isActive() || rows.isEmpty())
        return;
    const db::Bookmark at = rows.bookmark();
    rows.disableControls();
    try {
        for (rows.first(); !rows.eof(); rows.next())
            each();
    } catch (...) {
        rows.enableControls();
        throw;
    }
    if (rows.bookmarkValid(at))
        rows.gotoBookmark(at);
    rows.enableControls();
}

void putFieldValue(platform::Sheet& sheet, int row, int column, const db::Field& field)
{
    const ValueKind kind = valueKind(field);
    putValue(sheet, row, column, field, kind);
    if (field.isNull())
        return;
    // The cell's format for the value written, when its style does not carry it.
    if (kind == ValueKind::Moment && std::holds_alternative<double>(sheet.value(row, column))) {
        if (const QString code = momentFormat(field); sheet.style(row, column).numberFormat != code)
            sheet.changeStyle({row, column, row, column}, [&code](platform::CellStyle& s) { s.numberFormat = code; });
    } else if (kind == ValueKind::Amount) {
        // A cell without a format of its own shows the number as the field does.
        if (!field.displayFormat().isEmpty() && sheet.style(row, column).numberFormat.isEmpty())
            sheet.changeStyle({row, column, row, column},
                              [code = platform::xlsxCodeOfDisplayFormat(field.displayFormat())](
                                  platform::CellStyle& s) { s.numberFormat = code; });
    }
}

void writeTitleRow(platform::Sheet& sheet, int row, const std::vector<std::pair<int, QString>>& titles,
                   const QColor& fill, const std::vector<platform::HorizontalAlignment>& alignments)
{
    for (std::size_t i = 0; i < titles.size(); ++i) {
        platform::CellStyle s;
        s.bold = true;
        s.border = true;
        s.fontColor = exportBlue();
        s.fill = fill;
        s.vertical = platform::VerticalAlignment::Center;
        if (i < alignments.size())
            s.horizontal = alignments[i];
        sheet.setText(row, titles[i].first, titles[i].second);
        sheet.setStyle(row, titles[i].first, s);
    }
    sheet.setRowHeight(row, kHeaderHeight);
}

QColor subtotalCaptionFill()
{
    return palette(36);
}

QColor paletteColor(int index)
{
    return palette(index);
}

int rowAfterList(const ListSheetOptions& options, db::Table& rows)
{
    return options.headerRow + 1 + options.blankRowsAfterHeader + (rows.isActive() ? rows.recordCount() : 0);
}

int writeTotalsBlock(platform::Sheet& sheet, int captionRow, const std::vector<GridColumn>& columns, db::Table& totals,
                     const ListSheetOptions& options, const QColor& captionFill)
{
    writeHeaderRow(sheet, captionRow, columns, totals, captionFill);
    int row = captionRow + 1;
    forEachListedRow(totals, [&] {
        for (int c = 0; c < int(columns.size()); ++c) {
            const db::Field* field = totals.findField(columns[std::size_t(c)].field);
            if (!field)
                continue;
            platform::CellStyle s;
            s.bold = true;
            s.horizontal = alignmentOf(columns[std::size_t(c)], field);
            writeCell(sheet, row, c + 1, *field, options, s);
        }
        ++row;
    });
    return row;
}

void writeFieldCell(platform::Sheet& sheet, int row, int column, const db::Field& field,
                    const ListSheetOptions& options, platform::CellStyle style)
{
    writeCell(sheet, row, column, field, options, style);
}

QString decimalNoteText(const QString& separator, int places)
{
    return QStringLiteral("ondalık gösterim ( ") + separator + QStringLiteral(" den sonra): ") + QString::number(places)
        + QStringLiteral(" basamak");
}

namespace {

// The rows of A1:Z100 decide the column widths; a stream keeps them until the list has gone past them
// and then hands rows over in batches of this many (a sheet holds only the rows not yet written).
constexpr int kFittedRows = 100;
constexpr int kStreamBatch = 64;
// The progress window moves on every this many rows.
constexpr int kProgressStep = 1000;
// Lists of this many rows or more show the progress window while they are written.
constexpr int kProgressRows = 20000;

// The fields a list's columns show (a lookup column by its key field).
QStringList readFieldsOf(const std::vector<GridColumn>& columns)
{
    QStringList names;
    for (const GridColumn& column : columns)
        names << (column.value ? column.keyField : column.field);
    return names;
}

// Fills the sheet; `filled` hears of each data row once it is complete.
void fillListSheet(platform::Sheet& sheet, const ListSheetOptions& options, const std::vector<GridColumn>& gridColumns,
                   db::Table& rows, db::Table* subtotals, const std::vector<GridColumn>& subtotalColumns,
                   const std::function<void(int row)>& filled)
{
    const std::vector<GridColumn> columns = chosen(gridColumns, options.hiddenColumnsToo);
    const int count = rows.isActive() ? rows.recordCount() : 0;
    const int subtotalCount = subtotals && subtotals->isActive() ? subtotals->recordCount() : 0;
    const int firstDataRow = options.headerRow + 1 + options.blankRowsAfterHeader;
    platform::checkRowsFit(firstDataRow, qint64(count) + (subtotalCount ? subtotalCount + 2 : 0));

    sheet.merge(options.titleRange);
    sheet.setText(1, 1, options.title);
    platform::CellStyle heading;
    heading.bold = true;
    heading.fontSize = options.titleFontSize;
    heading.fontColor = exportBlue();
    heading.horizontal = platform::HorizontalAlignment::Center;
    heading.vertical = platform::VerticalAlignment::Center;
    sheet.setStyle(1, 1, heading);
    if (options.decimalNote) {
        sheet.merge({2, 11, 2, 14});
        sheet.setText(2, 11, *options.decimalNote);
        platform::CellStyle note;
        note.fontSize = 8;
        note.horizontal = platform::HorizontalAlignment::Center;
        sheet.setStyle(2, 11, note);
    }
    const QColor fill = palette(34);
    for (int c = 1; c <= int(columns.size()); ++c)
        sheet.changeStyle({1, c, 2, c}, [&](platform::CellStyle& s) { s.fill = fill; });
    writeHeaderRow(sheet, options.headerRow, columns, rows, fill);

    // Each column's field, value kind and cell style, found once: the rows then only put values.
    struct ColumnPlan {
        const db::Field* field = nullptr;
        const db::Field* key = nullptr; // a computed column's key field
        ValueKind kind = ValueKind::Text;
        std::uint32_t style = 0;
    };
    std::vector<ColumnPlan> plans;
    for (const GridColumn& column : columns) {
        ColumnPlan plan;
        plan.field = rows.isActive() ? rows.findField(column.field) : nullptr;
        platform::CellStyle s;
        s.horizontal = alignmentOf(column, plan.field);
        if (column.value) {
            plan.key = rows.isActive() ? rows.findField(column.keyField) : nullptr;
            if (!options.numberFormat.isEmpty())
                s.numberFormat = options.numberFormat;
        } else if (plan.field) {
            plan.kind = valueKind(*plan.field);
            s.numberFormat = cellFormat(*plan.field, options);
        }
        plan.style = sheet.keepStyle(s);
        plans.push_back(plan);
    }
    // The walk reads the fields the columns show (and the computed columns' keys) only.
    const db::ReadFieldsHeld narrowed(rows, readFieldsOf(columns));
    int row = firstDataRow;
    forEachListedRow(rows, [&] {
        for (int c = 0; c < int(columns.size()); ++c) {
            const ColumnPlan& plan = plans[std::size_t(c)];
            const GridColumn& column = columns[std::size_t(c)];
            if (column.value) {
                const QVariant v =
                    column.value(plan.key ? plan.key->value() : rows.fieldByName(column.keyField).value());
                if (v.isValid())
                    sheet.setNumber(row, c + 1, shownNumber(v.toDouble()));
                sheet.setStyleId(row, c + 1, plan.style);
            } else if (plan.field) {
                // The style first, as writeCell sets it: the value's format is the column's.
                sheet.setStyleId(row, c + 1, plan.style);
                putValue(sheet, row, c + 1, *plan.field, plan.kind);
            }
        }
        if (filled)
            filled(row);
        ++row;
    });

    if (subtotalCount > 0)
        writeTotalsBlock(sheet, row + 1, subtotalColumns, *subtotals, options, palette(36));
    sheet.autofitColumns({1, 1, kFittedRows, 26});
}

} // namespace

platform::Sheet listSheet(const ListSheetOptions& options, const std::vector<GridColumn>& gridColumns, db::Table& rows,
                          db::Table* subtotals, const std::vector<GridColumn>& subtotalColumns,
                          const ListSheetExtras& extras)
{
    platform::Sheet sheet;
    fillListSheet(sheet, options, gridColumns, rows, subtotals, subtotalColumns, {});
    if (extras.above)
        extras.above(sheet);
    if (extras.below)
        extras.below(sheet);
    return sheet;
}

void ListSheetFeed::rowsDone(int row)
{
    if (!stream_ || row < kFittedRows + kStreamBatch || row - written_ < kStreamBatch)
        return;
    if (!fitted_) { // rows 1..100 are final: fit the widths before they go
        // Fitted as listSheet fits them, before the rows above the list are completed.
        sheet_.autofitColumns({1, 1, kFittedRows, 26});
        completeTop();
        fitted_ = true;
    }
    stream_->writeRowsThrough(row);
    written_ = row;
}

void ListSheetFeed::completeTop()
{
    if (!top_)
        return;
    const std::function<void()> top = std::move(top_);
    top_ = nullptr;
    top();
}

void writeListSheet(const QString& path, const ListSheetOptions& options, const std::vector<GridColumn>& columns,
                    db::Table& rows, db::Table* subtotals, const std::vector<GridColumn>& subtotalColumns,
                    const ListSheetExtras& extras)
{
    platform::Sheet sheet;
    platform::SheetStream stream(sheet, path);
    std::function<void()> top;
    if (extras.above)
        top = [&] { extras.above(sheet); };
    ListSheetFeed feed(sheet, &stream, std::move(top));
    // A long list shows the progress window while its rows are written, a batch at a time.
    std::optional<ProgressRun> progress;
    if (const int count = rows.isActive() ? rows.recordCount() : 0; count >= kProgressRows)
        progress.emplace(QStringLiteral("Kayıtlar Excele Gönderiliyor.."), count);
    int written = 0;
    fillListSheet(sheet, options, columns, rows, subtotals, subtotalColumns, [&](int row) {
        feed.rowsDone(row);
        if (progress && ++written % kProgressStep == 0)
            progress->step(kProgressStep);
    });
    // A short list sent nothing yet: the rows above it are completed after it, as listSheet does.
    feed.completeTop();
    if (extras.below)
        extras.below(sheet);
    stream.finish();
}

QString openListInSpreadsheet(const QString& title, const ListSheetOptions& options,
                              const std::vector<GridColumn>& columns, db::Table& rows, db::Table* subtotals,
                              const std::vector<GridColumn>& subtotalColumns, const ListSheetExtras& extras)
{
    return exportSpreadsheet(title, [&](const QString& path) {
        writeListSheet(path, options, columns, rows, subtotals, subtotalColumns, extras);
    });
}

} // namespace ui
