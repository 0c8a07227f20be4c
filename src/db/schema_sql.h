#pragma once

// How the schema catalogue types become SQLite schema and back: declared column types, identifier
// quoting, physical index names and the DDL statements of the store. The one generator of
// CREATE TABLE and CREATE INDEX text in the program: db::createTableStatements is what the store,
// the template builder and the tests use; the rest is internal to db.

#include <QString>
#include <QStringList>
#include <functional>

#include "db/schema.h"

namespace db {

// The statements that make a table with its key and its named indexes: CREATE TABLE first, then a
// unique index for a key that is not an AutoInc column, then one CREATE INDEX per named index
// (stored as "<table>__<index>"). Text columns of indexes use the Turkish collations, which every
// connection of the store registers (db::turkish::registerOnHandle). Throws db::Error for a
// definition the store cannot make (no name, no columns, an index field that is no column, ...).
QStringList createTableStatements(const TableDef& table);

} // namespace db

namespace db::detail {

// "NAME" with embedded quotes doubled; every identifier we put into SQL goes through it.
QString quoteIdentifier(const QString& name);

// Text columns (Alpha, Memo) are the ones ordered and compared with the Turkish collations.
bool isTextType(FieldType type);
bool isFloatType(FieldType type);
bool isIntegerType(FieldType type);

// Declared SQLite type of a column. The declared type carries our column type so that it can be
// read back (VARCHAR(20), FLOAT, MONEY_FLOAT, BCD_FLOAT, SMALLINT, INTEGER, BOOLEAN, DATE_TEXT,
// TIME_TEXT, TIMESTAMP_TEXT, MEMO_TEXT, GRAPHIC_BLOB, BLOB), and has the affinity the storage needs.
QString declaredType(const ColumnDef& column);
// The column type back from a declared type; tables made elsewhere are mapped by affinity.
ColumnDef columnFromDeclaredType(const QString& name, const QString& declared, bool autoIncrement);

// Index names are unique per table in our API and stored as <table>__<index> in SQLite. The
// primary key of a table whose key is not an AutoInc column is a unique index with an empty name.
QString physicalIndexName(const QString& table, const QString& index);
inline constexpr const char* kIndexSeparator = "__";

QString collationFor(FieldType type, bool caseInsensitive); // "" for non-text columns

QString createTableSql(const TableDef& table);
// columnType answers the type of a column of the table (for the collation of text columns).
QString createIndexSql(const QString& table, const IndexDef& index,
                       const std::function<FieldType(const QString&)>& columnType);
QString addColumnSql(const QString& table, const ColumnDef& column);

} // namespace db::detail
