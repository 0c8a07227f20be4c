#pragma once

// Names put into SQL text written outside db (a report's grouped read, a subtotal table cleared by
// a statement): a column or a table in double quotes, a quote inside doubled, so a name is always
// read as a name.

#include <QString>

namespace db {

class Table;

// "NAME" with embedded quotes doubled.
QString quotedName(const QString& identifier);
// The quoted table of a file or table name: "stok.DB" and "stok" both give "stok" in quotes.
QString quotedTableName(const QString& fileOrTableName);
// The quoted table a view stands on.
QString quotedTableName(const Table& view);

} // namespace db
