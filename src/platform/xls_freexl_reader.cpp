// .xls workbooks older than BIFF8 (Excel 5 and 95) through libfreexl, which gives no formula results.

#include <QFile>
#include <QLocale>
#include <freexl.h>

#include "platform/sheet_address.h"
#include "platform/spreadsheet_format_readers.h"

namespace platform::detail {

namespace {

// Owns the libfreexl handle. As a member of FreexlRows it is already constructed when that
// constructor's body throws, so the workbook is closed on those paths too.
class FreexlHandle {
public:
    ~FreexlHandle()
    {
        if (handle)
            freexl_close(handle);
    }
    const void* handle = nullptr;
};

// Dates and times arrive from libfreexl as text and are parsed back: "2024-03-05" becomes a Date
// cell. A text that does not parse stays a Text cell, so the value is not lost.
SpreadsheetCell cellFrom(const FreeXL_CellValue& v)
{
    // Called only in the cases where the union holds text; a null pointer reads as an empty
    // string.
    const auto text = [&] { return QString::fromUtf8(v.value.text_value ? v.value.text_value : ""); };
    switch (v.type) {
    case FREEXL_CELL_INT: return {CellType::Number, static_cast<double>(v.value.int_value)};
    case FREEXL_CELL_DOUBLE: return {CellType::Number, v.value.double_value};
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: {
        const QString t = text();
        // An empty string counts as no cell, so a row of empty strings is skipped like a blank
        // one.
        return t.isEmpty() ? SpreadsheetCell{} : SpreadsheetCell{CellType::Text, t};
    }
    case FREEXL_CELL_DATE: {
        const QDate d = QDate::fromString(text(), QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? SpreadsheetCell{CellType::Date, d} : SpreadsheetCell{CellType::Text, text()};
    }
    case FREEXL_CELL_DATETIME: {
        const QDateTime dt = QDateTime::fromString(text(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return dt.isValid() ? SpreadsheetCell{CellType::DateTime, dt} : SpreadsheetCell{CellType::Text, text()};
    }
    case FREEXL_CELL_TIME: {
        const QTime t = QTime::fromString(text(), QStringLiteral("HH:mm:ss"));
        return t.isValid() ? SpreadsheetCell{CellType::Time, t} : SpreadsheetCell{CellType::Text, text()};
    }
    default: return {};
    }
}

QString freexlProblem(int code)
{
    return QStringLiteral("xls hata kodu %1").arg(code);
}

// The rows of the chosen worksheet, walked in the copy libfreexl keeps of the workbook.
class FreexlRows : public SpreadsheetRowReader {
public:
    // The base class gets a blank sheet name because the name is known only once the workbook is
    // open. Each check throws before a row can be read.
    FreexlRows(const QString& path, const SpreadsheetReadOptions& options) : SpreadsheetRowReader(path, QString())
    {
        const QByteArray file = QFile::encodeName(path);
        if (const int rc = freexl_open(file.constData(), &xls_.handle); rc != FREEXL_OK)
            throw damagedFile(path, freexlProblem(rc));

        unsigned int info = 0;
        if (freexl_get_info(xls_.handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
            throw fileError(path, QStringLiteral("şifreli Excel dosyaları okunamaz; dosyayı şifresiz kaydediniz."));
        unsigned int sheets = 0;
        if (freexl_get_info(xls_.handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
            throw damagedFile(path, QStringLiteral("çalışma sayfası yok"));
        // The index counts from 0, the message from 1: index 3 in a file of two sheets reports
        // sheet 4. Testing for a negative value first keeps the cast from turning it into a huge
        // number.
        if (options.sheetIndex < 0 || static_cast<unsigned>(options.sheetIndex) >= sheets)
            throw fileError(
                path, QStringLiteral("%1. sayfa yok; dosyada %2 sayfa var.").arg(options.sheetIndex + 1).arg(sheets));
        const auto index = static_cast<unsigned short>(options.sheetIndex);
        // The dimensions and the cell values are read from the active worksheet, so this must come
        // before both.
        if (const int rc = freexl_select_active_worksheet(xls_.handle, index); rc != FREEXL_OK)
            throw damagedFile(path, freexlProblem(rc));
        const char* name = nullptr;
        freexl_get_worksheet_name(xls_.handle, index, &name);
        // A name that cannot be read is no failure; the sheet name is then blank.
        setSheetName(QString::fromUtf8(name ? name : ""));

        if (const int rc = freexl_worksheet_dimensions(xls_.handle, &rows_, &columns_); rc != FREEXL_OK)
            throw damagedFile(path, freexlProblem(rc));
        // Multiplied as qint64 so that the product cannot wrap. It measures the sheet's whole
        // extent, blank cells included: 1000 rows by 20 columns count as 20000 even when few are
        // filled.
        if (static_cast<qint64>(rows_) * columns_ > options.limits.maxCells)
            throw fileTooLarge(path, QStringLiteral("%1 satır, %2 sütun").arg(rows_).arg(columns_));
    }

protected:
    bool read(SpreadsheetRow& row) override
    {
        // next_ is the zero-based index of the row to try and outlives the call. With only indexes
        // 0 and 2 filled, the calls give rows 1 and 3, then false.
        for (; next_ < rows_; ++next_) {
            row.clear(static_cast<int>(next_) + 1);
            for (unsigned short c = 0; c < columns_; ++c) {
                FreeXL_CellValue value{};
                const int rc = freexl_get_cell_value(xls_.handle, next_, c, &value);
                if (rc != FREEXL_OK)
                    throw damagedFile(fileName(), freexlProblem(rc));
                // Blank cells come back as Empty and setCell() drops them, which is what leaves
                // row.cells empty for a blank row.
                row.setCell(static_cast<int>(c) + 1, cellFrom(value));
            }
            if (!row.cells.empty()) {
                // Returning skips the loop's own increment; without this step the next call would
                // give the same row again.
                ++next_;
                return true;
            }
        }
        return false;
    }

    // The workbook stays open, so going back to the start needs only the index.
    void rewind() override { next_ = 0; }

private:
    FreexlHandle xls_;
    unsigned int rows_ = 0;
    unsigned short columns_ = 0;
    unsigned int next_ = 0;
};

} // namespace

std::unique_ptr<SpreadsheetRowReader> openOldXlsRows(const QString& path, const SpreadsheetReadOptions& options)
{
    return std::make_unique<FreexlRows>(path, options);
}

} // namespace platform::detail
