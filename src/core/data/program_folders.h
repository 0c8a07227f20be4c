#pragma once

// The folders the program works in, fixed once at start: the program folder (the executable's
// folder), the data root `DATA` beside it with the tables shared by all companies, the template
// folder `freedb` beside it, and one folder per company under the data root, named by its code.
// On Linux the names are case-sensitive: exactly "DATA" and "freedb".

#include <QString>

namespace core {

inline constexpr const char* kDataFolderName = "DATA";
inline constexpr const char* kTemplateFolderName = "freedb";

struct ProgramFolders {
    QString program_klasoru; // the executable's folder, no trailing separator
    QString data_klasoru;    // program_klasoru + "/DATA"
    QString freedb_klasoru;  // program_klasoru + "/freedb"

    static ProgramFolders forProgramFolder(const QString& programFolder);

    // The folder of a company: the data root joined with its code. The code must be a plain
    // folder name (core::isPlainFolderName); an empty or unsafe code gives an empty path, so that
    // no table is ever pointed at the data root itself or outside it.
    QString companyFolder(const QString& kodu) const;
};

// The folders of this run (empty until start-up or a test sets them).
const ProgramFolders& programFolders();
void setProgramFolders(const ProgramFolders& folders);

} // namespace core
