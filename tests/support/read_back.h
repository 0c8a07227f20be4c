#pragma once

// What the user takes away, read back by independent programs: a PDF's lines as pdftotext lays
// them out, and a workbook's cells as openpyxl reads them.

#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <vector>

namespace testsupport {

// The lines of a printed PDF (pdftotext -layout), with the letters of a ligature ("ﬁ") written out.
struct PrintedLines {
    QStringList lines;
    QString error; // set when pdftotext failed

    // The first line from `from` on that holds every one of `words`; -1 when there is none.
    qsizetype find(const QStringList& words, qsizetype from = 0) const;
    // The whole text, for a failing assertion.
    std::string dump() const { return lines.join(QLatin1Char('\n')).toStdString(); }
};
PrintedLines printedLines(const QString& pdf);

// The cells A1 .. (rows, columns) of a workbook's active sheet, row by row, as openpyxl reads them:
// numbers as numbers, texts as texts, empty cells null, dates as their ISO texts.
struct SheetCells {
    std::vector<std::vector<QJsonValue>> rows;
    QString error; // set when python3 or openpyxl failed

    QJsonValue at(int row, int column) const; // 1-based; null outside what was read
    QString text(int row, int column) const { return at(row, column).toString(); }
    // The 1-based row from `from` on whose column `column` reads `text`; -1 when there is none.
    int rowWith(int column, const QString& text, int from = 1) const;
};
SheetCells sheetCells(const QString& xlsx, int rows, int columns);

} // namespace testsupport
