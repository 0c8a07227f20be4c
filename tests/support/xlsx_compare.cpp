/*
 * Compares two workbooks by having one Python run dump each active sheet into a dictionary of the
 * same keys and print a JSON verdict, which is copied into the result. The comparison with a
 * whole-written sheet first produces both files in a temporary folder, then goes through that same
 * path.
 */
#include "xlsx_compare.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "external_tool.h"
#include "platform/sheet.h"
#include "platform/xlsx_writer.h"

namespace testsupport {

XlsxComparison compareXlsx(const QString& first, const QString& second)
{
    // Equality is decided on the full dumps; only the reported differences are cut to 400
    // characters a side, so two texts in the report can look alike and still differ further on.
    // Row heights and column widths that are unset or zero are left out of the dumps.
    const ToolResult r = runPython(QStringLiteral(R"(
import json, sys, openpyxl
def dump(path):
    ws = openpyxl.load_workbook(path).active
    cells = [[c.coordinate, c.value, c.number_format, c.font.b, c.font.sz, c.font.color.rgb if c.font.color else None,
              c.fill.fgColor.rgb, c.border.left.style, c.alignment.horizontal, c.alignment.vertical]
             for row in ws.iter_rows() for c in row]
    return {"cells": cells, "merged": sorted(str(m) for m in ws.merged_cells.ranges),
            "heights": {k: v.height for k, v in ws.row_dimensions.items() if v.height},
            "widths": {k: v.width for k, v in ws.column_dimensions.items() if v.width},
            "size": [ws.max_row, ws.max_column]}
a, b = dump(sys.argv[1]), dump(sys.argv[2])
diff = {k: [str(a[k])[:400], str(b[k])[:400]] for k in a if a[k] != b[k]}
print(json.dumps({"same": a == b, "diff": diff, "size": b["size"], "widths": bool(b["widths"])}))
)"),
                                   {first, second});
    XlsxComparison result;
    // When the script fails, ran and same stay false and the sizes stay 0, so a reader's failure
    // cannot pass for a match.
    if (!r.ok()) {
        result.report = r.describe(QStringLiteral("python3"));
        return result;
    }
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    result.ran = true;
    result.same = o[QStringLiteral("same")].toBool();
    result.report =
        QString::fromUtf8(QJsonDocument(o[QStringLiteral("diff")].toObject()).toJson(QJsonDocument::Compact));
    const QJsonArray size = o[QStringLiteral("size")].toArray();
    // The script sends [max_row, max_column], rows first.
    result.rows = size.at(0).toInt();
    result.columns = size.at(1).toInt();
    result.secondHasWidths = o[QStringLiteral("widths")].toBool();
    return result;
}

XlsxComparison compareWithWhole(const platform::Sheet& sheet,
                                const std::function<void(const QString& path)>& writeStreamed)
{
    // The folder is deleted with its files when dir goes out of scope, after the comparison has
    // read them.
    QTemporaryDir dir;
    const QString whole = dir.filePath(QStringLiteral("butun.xlsx"));
    const QString streamed = dir.filePath(QStringLiteral("akis.xlsx"));
    platform::writeXlsx(sheet, whole);
    writeStreamed(streamed);
    return compareXlsx(whole, streamed);
}

} // namespace testsupport
