#include "external_tool.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace testsupport {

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
    if (!result.finished) {
        process.kill();
        process.waitForFinished();
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

namespace {

QString pythonWithTestModules()
{
    static const QString chosen = [] {
        const QStringList dirs = qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
        QString first;
        for (const QString& dir : dirs) {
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
    return runTool(python.isEmpty() ? QStringLiteral("python3") : python,
                   QStringList{QStringLiteral("-c"), script} + arguments, timeoutMs);
}

ToolResult pdfText(const QString& pdf)
{
    return runTool(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
}

bool writeMarkerScript(const QString& script, const QString& marker)
{
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marker).toUtf8());
    file.close();
    return QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
}

} // namespace testsupport
