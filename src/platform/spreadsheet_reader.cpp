/*
 * Reads one worksheet into a table. readSpreadsheet() has openRows() pick a reader by the file's
 * signature, then by its name, and either takes over the table that reader already holds or
 * gathers its rows one at a time. The helpers build the failure messages and turn a number into a
 * cell of the type its format shows.
 */
#include "platform/spreadsheet_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/sheet_address.h"
#include "platform/spreadsheet_format_readers.h"

namespace platform {

namespace detail {

SpreadsheetError fileError(const QString& path, const QString& reason)
{
    // Both arguments go in at one pass, so a "%2" inside the file name stays as it is.
    return SpreadsheetError(QStringLiteral("\"%1\" dosyası okunamadı: %2").arg(QDir::toNativeSeparators(path), reason));
}

SpreadsheetError damagedFile(const QString& path, const QString& detail)
{
    return fileError(path, QStringLiteral("dosya bozuk ya da desteklenmeyen bir biçimde (%1).").arg(detail));
}

SpreadsheetError fileTooLarge(const QString& path, const QString& detail)
{
    return fileError(path, QStringLiteral("dosya çok büyük (%1).").arg(detail));
}

SpreadsheetCell numberCell(double value, excel::FormatKind kind, bool date1904, const QString& path, int row,
                           int column)
{
    if (kind == excel::FormatKind::Number)
        return {CellType::Number, value};
    const bool showsDate = kind != excel::FormatKind::Time;
    const auto dt = excel::dateTimeFromSerial(value, date1904);
    // In the 1900 system serial 1 is the first day, so 0.5 under a date format names no day and is
    // refused, while a time format shows no day and lets it past this limit. The 1904 system
    // counts its first day as 0, so values from 0 up to 1 are real dates there.
    if (!dt || (showsDate && !date1904 && value < 1)) {
        Q_UNUSED(path);
        return {
            CellType::Refused,
            QStringLiteral("%1 hücresindeki tarih bir Excel tarihi olarak tutulamaz (%2 tarihinden önce ya da çok "
                           "ileride); tarihi metin olarak yazıp dosyayı yeniden kaydediniz.")
                .arg(cellName(row, column), date1904 ? QStringLiteral("01.01.1904") : QStringLiteral("01.01.1900"))};
    }
    switch (kind) {
    case excel::FormatKind::Date: return {CellType::Date, dt->date()};
    case excel::FormatKind::Time: return {CellType::Time, dt->time()};
    default: return {CellType::DateTime, *dt};
    }
}

} // namespace detail

SpreadsheetTable readSpreadsheet(const QString& path, const SpreadsheetReadOptions& options)
{
    try {
        std::unique_ptr<SpreadsheetRowReader> rows = detail::openRows(path, options);
        // A reader that owns its whole table gives it up here, which saves moving it over row by
        // row.
        if (auto* whole = dynamic_cast<SpreadsheetTableRows*>(rows.get()))
            if (std::unique_ptr<SpreadsheetTable> table = whole->release())
                return std::move(*table);
        SpreadsheetTable table(rows->fileName(), rows->sheetName());
        SpreadsheetRow row;
        while (rows->next(row))
            table.addRow(std::move(row));
        return table;
    } catch (const std::bad_alloc&) {
        // A sheet that needs more memory than the machine gives is a file too large, not a crash.
        throw detail::fileTooLarge(path, QStringLiteral("okumak için bellek yetmedi"));
    } catch (const std::length_error&) {
        // A container throws length_error when asked for more than it can ever hold.
        // SpreadsheetError matches neither handler and passes through with its own message.
        throw detail::fileTooLarge(path, QStringLiteral("okumak için bellek yetmedi"));
    }
}

namespace detail {

std::unique_ptr<SpreadsheetRowReader> openRows(const QString& path, const SpreadsheetReadOptions& options)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw SpreadsheetError(QStringLiteral("\"%1\" dosyası bulunamadı.").arg(QDir::toNativeSeparators(path)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw fileError(path, file.errorString());
    // Eight bytes cover the longer signature; an empty file gives none and is judged by its name.
    const QByteArray head = file.read(8);
    file.close();

    static const QByteArray zip("PK\x03\x04", 4);
    static const QByteArray ole("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (head.startsWith(zip))
        return openXlsxRows(path, options);
    if (head.startsWith(ole))
        return openXlsRows(path, options);

    const QString suffix = info.suffix().toLower();
    if (suffix == QStringLiteral("csv") || suffix == QStringLiteral("txt"))
        return openCsvRows(path, options);
    // An Excel name without either signature points to broken content, so it is reported as
    // damaged, not as an unsupported type.
    if (suffix == QStringLiteral("xlsx") || suffix == QStringLiteral("xls"))
        throw damagedFile(path, QStringLiteral("Excel dosyası imzası yok"));
    throw fileError(path,
                    QStringLiteral("desteklenmeyen dosya türü; Excel (.xlsx, .xls) ya da "
                                   ".csv dosyası seçiniz."));
}

} // namespace detail

} // namespace platform
