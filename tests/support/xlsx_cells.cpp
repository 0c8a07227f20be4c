/*
 * Reads a workbook back through a Python script in a separate process, which prints the active
 * sheet as a JSON array of rows that is then parsed into string lists. An export is captured by
 * installing the recording opener and queuing the save dialog's answer before it runs; only then
 * is its file read.
 */
#include "xlsx_cells.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include "external_tool.h"
#include "platform/file_opener.h"
#include "recording_opener.h"
#include "scripted_messages_scope.h"

namespace testsupport {

std::vector<QStringList> xlsxCells(const QString& path)
{
    // Python's bool is a subclass of int, so it is excluded from the %g branch and comes out as
    // True or False.
    const ToolResult r = runPython(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
def text(c):
    if c is None:
        return ""
    if isinstance(c, (int, float)) and not isinstance(c, bool):
        return "%g" % c
    return str(c)
print(json.dumps([[text(c) for c in row] for row in ws.iter_rows(values_only=True)]))
)"),
                                   {path});
    // A failed run does not stop here: output that is no JSON array gives no rows.
    EXPECT_TRUE(r.ok()) << r.describe(QStringLiteral("python3")).toStdString();
    std::vector<QStringList> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(r.out).array()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells << cell.toString();
        rows.push_back(cells);
    }
    return rows;
}

std::pair<int, int> findCell(const std::vector<QStringList>& rows, const QString& text)
{
    // The scan goes row by row, so a text in both B1 and A2 is found at {0, 1}.
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < rows[std::size_t(r)].size(); ++c)
            if (rows[std::size_t(r)].at(c).trimmed() == text)
                return {r, c};
    return {-1, -1};
}

std::vector<QStringList> exportedCells(kvtest::ScriptedMessagesScope& boxes, const QString& path,
                                       const std::function<void()>& run)
{
    kvtest::RecordingOpener opener;
    platform::ScopedFileOpener useOpener(opener);
    boxes->expectSaveFile(path);
    run();
    return xlsxCells(path);
}

} // namespace testsupport
