#pragma once

// Plain SQL through the sqlite3 C API, for the baselines and the fills that work on a connection's
// handle: a statement run at once (any failure ends the program: a fill that half failed would
// time the wrong data), and a statement prepared once and run many times.

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <sqlite3.h>
#include <utility>

namespace bench {

// One or more statements run at once; a failure is printed and ends the program.
inline void exec(sqlite3* handle, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(handle, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", error ? error : "sqlite error");
        std::abort();
    }
}

// A statement prepared on the handle; the caller steps and finalizes it.
inline sqlite3_stmt* prepare(sqlite3* handle, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr);
    return statement;
}

// A statement prepared once; run() binds its numbers in order, steps it and resets it. The handle
// `s` is there for the callers that bind and step it themselves.
struct Statement {
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    Statement(sqlite3* db, const QString& sql)
    {
        const QByteArray text = sql.toUtf8();
        sqlite3_prepare_v2(db, text.constData(), -1, &s, nullptr);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(s); }

    void bind(std::initializer_list<double> values)
    {
        int i = 0;
        for (double v : values)
            sqlite3_bind_double(s, ++i, v);
    }
    void run(std::initializer_list<double> values = {})
    {
        bind(values);
        while (sqlite3_step(s) == SQLITE_ROW) { }
        sqlite3_reset(s);
    }
    // The sums of a two-way aggregate (first column the direction): {direction 0, direction 1}.
    std::pair<double, double> sums(std::initializer_list<double> values)
    {
        bind(values);
        std::pair<double, double> result;
        while (sqlite3_step(s) == SQLITE_ROW)
            (sqlite3_column_int(s, 0) ? result.second : result.first) += sqlite3_column_double(s, 1);
        sqlite3_reset(s);
        return result;
    }
    // The first two columns of the single row.
    std::pair<double, double> pairOf(std::initializer_list<double> values)
    {
        bind(values);
        sqlite3_step(s);
        const std::pair<double, double> result{sqlite3_column_double(s, 0), sqlite3_column_double(s, 1)};
        sqlite3_reset(s);
        return result;
    }

    sqlite3_stmt* s = nullptr;
};

} // namespace bench
