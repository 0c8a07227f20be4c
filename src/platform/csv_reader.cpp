// CSV files as the spreadsheet programs save them.

#include <QFile>
#include <QLocale>

#include "platform/sheet_address.h"
#include "platform/spreadsheet_format_readers.h"
#include "platform/text_encoding.h"

namespace platform::detail {

namespace {

// ";" when it stands outside quotes in the first ten lines, otherwise ",".
QChar detectSeparator(const QString& text)
{
    bool quoted = false;
    bool comma = false;
    int lines = 0;
    for (const QChar c : text) {
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted) {
            if (c == u';')
                return u';';
            if (c == u',')
                comma = true;
            if (c == u'\n' && ++lines >= 10)
                break;
        }
    }
    return comma ? QChar(u',') : QChar(u';');
}

} // namespace

SpreadsheetTable readCsv(const QString& path, const SpreadsheetReadOptions& options)
{
    QFile file(path);
    if (file.size() > options.limits.maxFileBytes)
        throw fileTooLarge(path, QStringLiteral("%1 bayt").arg(QLocale(QLocale::Turkish).toString(file.size())));
    if (!file.open(QIODevice::ReadOnly))
        throw fileError(path, file.errorString());
    const QString text = decodeUtf8OrWindows1254(file.readAll());
    file.close();

    SpreadsheetTable table(path, QString());
    const QChar sep = detectSeparator(text);
    int row = 1;
    int column = 1;
    QString field;
    bool quoted = false;       // inside a quoted field
    bool wasQuoted = false;    // the field began with a quote
    qint64 cells = 0;
    auto endField = [&]() {
        if (!field.isEmpty() || wasQuoted) {
            if (++cells > options.limits.maxCells)
                throw fileTooLarge(path, QStringLiteral("%1 hücreden fazla").arg(options.limits.maxCells));
            if (column > kMaxSheetColumns)
                throw fileTooLarge(path, QStringLiteral("%1 sütundan fazla").arg(kMaxSheetColumns));
            if (!field.isEmpty())
                table.setCell(row, column, SpreadsheetCell{CellType::Text, field});
        }
        field.clear();
        wasQuoted = false;
        ++column;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == u'"' && field.isEmpty() && !wasQuoted) {
            quoted = true;
            wasQuoted = true;
        } else if (c == sep) {
            endField();
        } else if (c == u'\r' || c == u'\n') {
            endField();
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            if (++row > kMaxSheetRows && i + 1 < n)
                throw fileTooLarge(path, QStringLiteral("%1 satırdan fazla").arg(kMaxSheetRows));
            column = 1;
        } else {
            field += c;
        }
    }
    if (!field.isEmpty() || wasQuoted)
        endField();
    return table;
}

} // namespace platform::detail
