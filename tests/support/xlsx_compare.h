#pragma once

// Two xlsx files compared by an independent reader (openpyxl): every cell's value, number format,
// font, fill, border and alignment, the merged ranges, row heights, column widths and the used area.

#include <QString>
#include <functional>

namespace platform {
class Sheet;
}

namespace testsupport {

struct XlsxComparison {
    bool ran = false; // the reader ran (its failure is in `report`)
    bool same = false;
    QString report; // the parts that differ, or the reader's failure
    int rows = 0;   // the second file's used area
    int columns = 0;
    bool secondHasWidths = false; // the second file sets column widths
};

XlsxComparison compareXlsx(const QString& first, const QString& second);

// The sheet written whole (platform::writeXlsx) against the file `writeStreamed` writes, both in a
// temporary folder.
XlsxComparison compareWithWhole(const platform::Sheet& sheet,
                                const std::function<void(const QString& path)>& writeStreamed);

} // namespace testsupport
