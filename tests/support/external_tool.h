#pragma once

// Runs an independent program of the test machine (python3, pdftotext, pdfinfo …) found on PATH,
// with an argument list, and gives back what it wrote.

#include <QByteArray>
#include <QString>
#include <QStringList>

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

// Writes an executable shell script at `script` that leaves the file `marker` behind if it ever
// runs (for showing that a path is only read, never run); false when it could not be written.
bool writeMarkerScript(const QString& script, const QString& marker);

} // namespace testsupport
