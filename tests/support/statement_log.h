#pragma once

// The text of every statement SQLite starts on a connection while the log lives (each statement
// as prepared, with its placeholders), for tests that check what a path asks of SQLite.

#include <sqlite3.h>

#include <QString>
#include <QStringList>

namespace kvtest {

class StatementLog {
public:
    explicit StatementLog(sqlite3* handle) : handle_(handle)
    {
        sqlite3_trace_v2(handle_, SQLITE_TRACE_STMT, &StatementLog::trace, this);
    }
    ~StatementLog() { sqlite3_trace_v2(handle_, 0, nullptr, nullptr); }
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;

    QStringList statements;

private:
    static int trace(unsigned, void* self, void*, void* text)
    {
        static_cast<StatementLog*>(self)->statements << QString::fromUtf8(static_cast<const char*>(text));
        return 0;
    }
    sqlite3* handle_;
};

} // namespace kvtest
