/*
 * Finds programs on PATH, runs them to their end or a time limit, and hands back their output as a
 * ToolResult. Both Python scripts and pdftotext go through runTool; just the probe that picks an
 * interpreter starts its own process. pdfWords turns pdftotext's tagged output into boxes, which
 * overlappingWords then compares pair by pair. Failures travel in the result, so a caller checks
 * ok() before using the output.
 */
#include "external_tool.h"

#include <QRegularExpression>
#include <algorithm>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace testsupport {

// The tests follow the stages of a run, since exitCode and err mean something only once the
// program was found and finished. A successful result would read "exited with 0".
QString ToolResult::describe(const QString& program) const
{
    if (!found)
        return program + QStringLiteral(" is not on PATH (scripts/install-deps installs it)");
    if (!finished)
        return program + QStringLiteral(" did not finish in time");
    return program + QStringLiteral(" exited with %1: ").arg(exitCode) + QString::fromUtf8(err);
}

ToolResult runTool(const QString& program, const QStringList& arguments, int timeoutMs)
{
    ToolResult result;
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return result;
    result.found = true;
    QProcess process;
    process.start(path, arguments);
    result.finished = process.waitForFinished(timeoutMs);
    // waitForFinished() is also false when the program could not be started, so that case reads as
    // "did not finish". After kill() the second wait lets the process end before its status and
    // remaining output are read.
    if (!result.finished) {
        process.kill();
        process.waitForFinished();
    }
    // A crashed or killed program has no meaningful exit code, so -1 stands in and cannot be taken
    // for success.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

namespace {

// The search runs once per process and its answer is kept, because each probe starts an
// interpreter. When no candidate can import the modules, the first one found is returned, so the
// script's own import error shows up in the result; an empty string means there is no python3 at
// all.
QString pythonWithTestModules()
{
    static const QString chosen = [] {
        const QStringList dirs = qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
        QString first;
        for (const QString& dir : dirs) {
            // Searching one directory at a time reaches every python3; a search of the whole PATH
            // would stop at the first.
            const QString candidate = QStandardPaths::findExecutable(QStringLiteral("python3"), {dir});
            if (candidate.isEmpty())
                continue;
            if (first.isEmpty())
                first = candidate;
            QProcess probe;
            probe.start(candidate, {QStringLiteral("-c"), QStringLiteral("import openpyxl, xlwt")});
            if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
                return candidate;
        }
        return first;
    }();
    return chosen;
}

} // namespace

ToolResult runPython(const QString& script, const QStringList& arguments, int timeoutMs)
{
    const QString python = pythonWithTestModules();
    // With no interpreter found, the bare name still goes to runTool, which then reports it as not
    // found.
    return runTool(python.isEmpty() ? QStringLiteral("python3") : python,
                   QStringList{QStringLiteral("-c"), script} + arguments, timeoutMs);
}

ToolResult pdfText(const QString& pdf)
{
    return runTool(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
}

std::vector<PdfWord> pdfWords(const QString& pdf, QString* error)
{
    const ToolResult r =
        runTool(QStringLiteral("pdftotext"),
                {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    std::vector<PdfWord> words;
    if (!r.ok()) {
        if (error)
            *error = r.describe(QStringLiteral("pdftotext"));
        return words;
    }
    // <page ...> opens each page; <word xMin="..." yMin="..." xMax="..." yMax="...">text</word>
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page\b|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    // Matches come in document order, so counting page tags gives each word its page; the first
    // page is 1.
    int page = 0;
    const QString html = QString::fromUtf8(r.out);
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        words.push_back({page, text, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble()});
    }
    return words;
}

QStringList overlappingWords(const std::vector<PdfWord>& words)
{
    constexpr double hair = 0.3; // points: neighbouring glyph boxes may touch
    QStringList pairs;
    for (std::size_t i = 0; i < words.size(); ++i)
        for (std::size_t j = i + 1; j < words.size(); ++j) {
            const PdfWord& a = words[i];
            const PdfWord& b = words[j];
            if (a.page != b.page)
                continue;
            // The overlap is the nearer of the far edges minus the farther of the near edges,
            // negative when there is a gap. Boxes spanning 10 to 50 and 49.5 to 80 share 0.5,
            // which exceeds the hair; starting at 49.8 they share 0.2 and pass. Both directions
            // must exceed it, or words on separate lines would count.
            const double wide = std::min(a.right, b.right) - std::max(a.left, b.left);
            const double high = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
            if (wide > hair && high > hair)
                pairs << a.text + QStringLiteral(" | ") + b.text;
        }
    return pairs;
}

bool writeMarkerScript(const QString& script, const QString& marker)
{
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marker).toUtf8());
    // Closing flushes the text to disk before the execute bit is added to the permissions the file
    // already has.
    file.close();
    return QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
}

} // namespace testsupport
