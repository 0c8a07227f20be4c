/*
 * Opens one SQLite connection that lives as long as the object and takes each statement through
 * prepare, bind, step and finalize. exec and column share that path, so what one call creates the
 * next can read. A problem is recorded as a test failure and not thrown, so the calling test runs
 * on.
 */
#pragma once

// A private in-memory SQLite database with the Turkish collations registered, for the tests of
// filters and collations.

#include <sqlite3.h>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <gtest/gtest.h>

#include "db/turkish.h"

namespace db::testing {

class MemoryDb {
public:
    MemoryDb()
    {
        if (sqlite3_open(":memory:", &handle_) != SQLITE_OK)
            ADD_FAILURE() << "cannot open an in-memory database";
        if (!turkish::registerOnHandle(handle_))
            ADD_FAILURE() << "cannot register the Turkish collations";
    }
    // sqlite3_close refuses with SQLITE_BUSY while a statement is open. column finalizes its own;
    // a test that prepares one on handle() must finalize it first.
    ~MemoryDb() { sqlite3_close(handle_); }
    MemoryDb(const MemoryDb&) = delete;
    MemoryDb& operator=(const MemoryDb&) = delete;

    sqlite3* handle() const { return handle_; }

    // Runs one statement with its binds; returns the first column of every row as text.
    QStringList column(const QString& sql, const QVariantList& binds = {}) const
    {
        QStringList out;
        sqlite3_stmt* stmt = nullptr;
        const QByteArray text = sql.toUtf8();
        // No tail pointer is passed, so only the first statement in the text is compiled and run.
        if (sqlite3_prepare_v2(handle_, text.constData(), static_cast<int>(text.size()), &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "prepare failed: " << sqlite3_errmsg(handle_) << "\n" << sql.toStdString();
            return out;
        }
        // SQLite numbers parameters from 1 and the list from 0: binds[0] fills parameter 1. A
        // parameter without a bind stays NULL.
        for (int i = 0; i < binds.size(); ++i)
            bind(stmt, i + 1, binds[i]);
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const auto* value = sqlite3_column_text(stmt, 0);
            // The text pointer lasts only until the next step, so it is copied here. The marker
            // keeps NULL apart from an empty text.
            out.append(value ? QString::fromUtf8(reinterpret_cast<const char*>(value)) : QStringLiteral("<null>"));
        }
        if (rc != SQLITE_DONE)
            ADD_FAILURE() << "step failed: " << sqlite3_errmsg(handle_) << "\n" << sql.toStdString();
        sqlite3_finalize(stmt);
        return out;
    }

    void exec(const QString& sql, const QVariantList& binds = {}) const { column(sql, binds); }

private:
    static void bind(sqlite3_stmt* stmt, int index, const QVariant& v)
    {
        if (v.isNull()) {
            sqlite3_bind_null(stmt, index);
            return;
        }
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Bool: sqlite3_bind_int64(stmt, index, v.toLongLong()); break;
        case QMetaType::Double: sqlite3_bind_double(stmt, index, v.toDouble()); break;
        case QMetaType::QString: {
            const QByteArray utf8 = v.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is gone before the
            // statement is stepped.
            sqlite3_bind_text(stmt, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
            break;
        }
        default: ADD_FAILURE() << "unexpected bind type " << v.typeName();
        }
    }

    sqlite3* handle_ = nullptr;
};

} // namespace db::testing
