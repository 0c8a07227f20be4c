/*
 * Runs pdftotext and openpyxl as separate tools and turns their output into lines and cells that a
 * test can search. A tool that fails leaves its description in error and no lines or rows, so a
 * test should look at error before it trusts a search that found nothing.
 */
#include "read_back.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

#include "external_tool.h"

namespace testsupport {

namespace {

// The fonts of the Tahoma and Verdana layouts join "fi" and "fl" into one glyph, which pdftotext
// gives back as its ligature character; the text is read as the letters a search would type.
QString withoutLigatures(QString text)
{
    const std::pair<char16_t, const char*> ligatures[] = {
        {0xFB00, "ff"}, {0xFB01, "fi"}, {0xFB02, "fl"}, {0xFB03, "ffi"}, {0xFB04, "ffl"}};
    for (const auto& [ligature, letters] : ligatures)
        text.replace(QChar(ligature), QLatin1String(letters));
    return text;
}

} // namespace

qsizetype PrintedLines::find(const QStringList& words, qsizetype from) const
{
    for (qsizetype i = std::max<qsizetype>(from, 0); i < lines.size(); ++i)
        if (std::all_of(words.begin(), words.end(), [&](const QString& w) { return lines[i].contains(w); }))
            return i;
    return -1;
}

PrintedLines printedLines(const QString& pdf)
{
    PrintedLines printed;
    const ToolResult text = pdfText(pdf);
    if (!text.ok())
        printed.error = text.describe(QStringLiteral("pdftotext"));
    else
        printed.lines = withoutLigatures(QString::fromUtf8(text.out)).split(QLatin1Char('\n'));
    return printed;
}

QJsonValue SheetCells::at(int row, int column) const
{
    // Each row is measured by its own length, before the 1-based numbers are turned into indexes.
    if (row < 1 || row > int(rows.size()) || column < 1 || column > int(rows[row - 1].size()))
        return {};
    return rows[row - 1][column - 1];
}

int SheetCells::rowWith(int column, const QString& text, int from) const
{
    // toString() gives an empty text for a number, so a cell holding the number 5 is not found by
    // "5".
    for (int row = std::max(from, 1); row <= int(rows.size()); ++row)
        if (at(row, column).toString() == text)
            return row;
    return -1;
}

SheetCells sheetCells(const QString& xlsx, int rows, int columns)
{
    SheetCells cells;
    // default=str writes out values JSON has no form for, such as dates. The workbook is loaded
    // without data_only, so a formula cell gives its formula, not its result.
    const ToolResult r = runPython(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
rows, columns = int(sys.argv[2]), int(sys.argv[3])
print(json.dumps([[ws.cell(r, c).value for c in range(1, columns + 1)] for r in range(1, rows + 1)], default=str))
)"),
                                   {xlsx, QString::number(rows), QString::number(columns)});
    if (!r.ok()) {
        cells.error = r.describe(QStringLiteral("python3"));
        return cells;
    }
    for (const QJsonValue& row : QJsonDocument::fromJson(r.out).array()) {
        std::vector<QJsonValue> values;
        for (const QJsonValue& v : row.toArray())
            values.push_back(v);
        cells.rows.push_back(std::move(values));
    }
    return cells;
}

} // namespace testsupport
