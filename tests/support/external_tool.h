#pragma once

// Runs an independent program of the test machine (python3, pdftotext, pdfinfo …) found on PATH,
// with an argument list, and gives back what it wrote.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace testsupport {

struct ToolResult {
    bool found = false;    // the program is on PATH
    bool finished = false; // it ended within the time allowed
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    bool ok() const { return found && finished && exitCode == 0; }
    // For a failing assertion: what went wrong, with the program's error output.
    QString describe(const QString& program) const;
};

ToolResult runTool(const QString& program, const QStringList& arguments, int timeoutMs = 60000);

// python3 -c <script> <arguments…>, with the first python3 on PATH that has the modules the tests use
// (openpyxl, xlwt): a python3 of a user's own installation may stand before the system's on PATH.
ToolResult runPython(const QString& script, const QStringList& arguments = {}, int timeoutMs = 60000);

// The text of a PDF file as pdftotext lays it out (-layout, UTF-8) on its output.
ToolResult pdfText(const QString& pdf);

// The words of a PDF file with their boxes (points from the page's top left), as pdftotext -bbox
// gives them; empty with `error` set when pdftotext failed.
struct PdfWord {
    int page = 0;
    QString text;
    double left = 0, top = 0, right = 0, bottom = 0;
};
std::vector<PdfWord> pdfWords(const QString& pdf, QString* error = nullptr);
// The pairs of words of one page whose boxes overlap (by more than a hair), as "a | b" texts: text
// that runs into a neighbour's column.
QStringList overlappingWords(const std::vector<PdfWord>& words);

// Writes an executable shell script at `script` that leaves the file `marker` behind if it ever
// runs (for showing that a path is only read, never run); false when it could not be written.
bool writeMarkerScript(const QString& script, const QString& marker);

} // namespace testsupport
