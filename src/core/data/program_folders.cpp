/*
 * Keeps the program's folder paths in one process-wide value and derives the data, template and
 * company paths from the program folder. Setting replaces the content of that value, so a
 * reference obtained earlier from programFolders() shows the new paths.
 */
#include "core/data/program_folders.h"

#include <QDir>

#include "core/startup/restore_swap.h"

namespace core {

namespace {

ProgramFolders& current()
{
    static ProgramFolders folders;
    return folders;
}

QString joined(const QString& folder, const QString& name)
{
    return QDir::cleanPath(folder + QLatin1Char('/') + name);
}

} // namespace

ProgramFolders ProgramFolders::forProgramFolder(const QString& programFolder)
{
    ProgramFolders folders;
    folders.program_klasoru = programFolder.isEmpty() ? QString() : QDir::cleanPath(programFolder);
    folders.data_klasoru = joined(folders.program_klasoru, QString::fromLatin1(kDataFolderName));
    folders.freedb_klasoru = joined(folders.program_klasoru, QString::fromLatin1(kTemplateFolderName));
    return folders;
}

QString ProgramFolders::companyFolder(const QString& kodu) const
{
    // An empty data root is refused too, since joining to it would give a path at the file system
    // root, such as /01 for the code 01.
    if (data_klasoru.isEmpty() || !isPlainFolderName(kodu))
        return {};
    return joined(data_klasoru, kodu);
}

const ProgramFolders& programFolders()
{
    return current();
}

void setProgramFolders(const ProgramFolders& folders)
{
    current() = folders;
}

} // namespace core
