// CSV files as the spreadsheet programs save them.

#include <QFile>
#include <QLocale>
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/sheet_address.h"
#include "platform/spreadsheet_format_readers.h"
#include "platform/text_encoding.h"

namespace platform::detail {

namespace {

// Walks the fields of a CSV text: quoted fields with "" for a quote and line breaks inside, CRLF,
// LF or CR between records. The callback gets each field with its record and field number (from 1)
// and whether it was quoted; returning false stops the walk.
void walkFields(const QString& text, QChar sep,
                const std::function<bool(int record, int field, const QString& value, bool quoted)>& onField)
{
    int record = 1;
    int column = 1;
    QString value;
    bool quoted = false;    // inside quotes
    bool wasQuoted = false; // the field began with a quote
    const qsizetype n = text.size();
    auto endField = [&]() {
        const bool go = onField(record, column, value, wasQuoted);
        value.clear();
        wasQuoted = false;
        ++column;
        return go;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < n && text[i + 1] == u'"') {
                value += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                value += c;
            }
        } else if (c == u'"' && value.isEmpty() && !wasQuoted) {
            quoted = true;
            wasQuoted = true;
        } else if (c == sep) {
            if (!endField())
                return;
        } else if (c == u'\r' || c == u'\n') {
            if (!endField())
                return;
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            ++record;
            column = 1;
        } else {
            value += c;
        }
    }
    if (!value.isEmpty() || wasQuoted || column > 1)
        endField();
}

// Fields per record of the first ten records under a separator.
std::vector<int> fieldCounts(const QString& text, QChar sep)
{
    std::vector<int> counts;
    walkFields(text, sep, [&](int record, int field, const QString&, bool) {
        if (record > 10)
            return false;
        if (static_cast<int>(counts.size()) < record)
            counts.resize(static_cast<std::size_t>(record), 0);
        counts[static_cast<std::size_t>(record - 1)] = field;
        return true;
    });
    return counts;
}

// The separator that splits the first records into the same number (more than one) of fields:
// ";" before ","; failing both, the one that gives the first record more fields (";" on a tie).
QChar detectSeparator(const QString& text)
{
    const auto consistent = [](const std::vector<int>& counts) {
        return !counts.empty() && counts.front() > 1
            && std::all_of(counts.begin(), counts.end(), [&](int c) { return c == counts.front(); });
    };
    const std::vector<int> semicolon = fieldCounts(text, u';');
    const std::vector<int> comma = fieldCounts(text, u',');
    if (consistent(semicolon))
        return u';';
    if (consistent(comma))
        return u',';
    const int s = semicolon.empty() ? 0 : semicolon.front();
    const int c = comma.empty() ? 0 : comma.front();
    return c > s ? QChar(u',') : QChar(u';');
}

} // namespace

SpreadsheetTable readCsv(const QString& path, const SpreadsheetReadOptions& options)
{
    QFile file(path);
    if (file.size() > options.limits.maxFileBytes)
        throw fileTooLarge(path, QStringLiteral("%1 bayt").arg(QLocale(QLocale::Turkish).toString(file.size())));
    if (!file.open(QIODevice::ReadOnly))
        throw fileError(path, file.errorString());
    const QByteArray bytes = file.readAll();
    file.close();
    if (isMixedUtf8AndCodePage(bytes))
        throw fileError(path,
                        QStringLiteral("dosyada iki karakter kodlaması karışık (UTF-8 ile Windows-1254); dosyayı "
                                       "tek bir kodlamayla (UTF-8) kaydediniz"));
    QString text = decodeUtf8OrWindows1254(bytes);
    // A blank last line is no record.
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);

    SpreadsheetTable table(path, QString());
    qint64 cells = 0;
    walkFields(text, detectSeparator(text), [&](int record, int field, const QString& value, bool quoted) {
        if (record > kMaxSheetRows)
            throw fileTooLarge(path, QStringLiteral("%1 satırdan fazla").arg(kMaxSheetRows));
        if (field > kMaxSheetColumns)
            throw fileTooLarge(path, QStringLiteral("%1 sütundan fazla").arg(kMaxSheetColumns));
        if (value.isEmpty() && !quoted)
            return true;
        if (++cells > options.limits.maxCells)
            throw fileTooLarge(path, QStringLiteral("%1 hücreden fazla").arg(options.limits.maxCells));
        if (value.size() > options.limits.maxCellText)
            throw fileError(
                path,
                QStringLiteral("%1 hücresinin metni çok uzun (bir hücre en çok %2 karakter tutar).")
                    .arg(cellName(record, field), QLocale(QLocale::Turkish).toString(options.limits.maxCellText)));
        if (!value.isEmpty())
            table.setCell(record, field, SpreadsheetCell{CellType::Text, value});
        return true;
    });
    return table;
}

} // namespace platform::detail
