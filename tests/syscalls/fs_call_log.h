#pragma once

// The file-system calls that make data durable, as this process makes them: every rename and
// every flush of a folder (fsync/fdatasync of a directory), recorded while a FsCallLog is alive.
// The C library's calls are taken over by the test program itself (symbols of the same name in the
// executable), so the program's code, Qt's and SQLite's are recorded as they are, with no hook in
// the program. Linked only into the test programs that record.

#include <QString>
#include <vector>

namespace kvtest {

struct FsCall {
    enum Kind { Rename, FlushFolder } kind;
    QString path; // the renamed entry's old path, or the flushed folder
    QString to;   // Rename: the new path
};

class FsCallLog {
public:
    FsCallLog();
    ~FsCallLog();
    FsCallLog(const FsCallLog&) = delete;
    FsCallLog& operator=(const FsCallLog&) = delete;

    // The calls so far whose paths lie under `folder`, with that folder cut off ("" for the folder
    // itself), in the order made.
    std::vector<FsCall> under(const QString& folder) const;
};

} // namespace kvtest
