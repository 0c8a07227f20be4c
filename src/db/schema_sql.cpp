/*
 * Turns table definitions into SQLite DDL text and reads declared column types back into field
 * types. createTableStatements drives the first part: createTableSql checks the columns and the
 * key, then each index goes through createIndexSql, which asks a callback for a field's type to
 * choose its collation. Nothing here runs a statement or keeps state between calls; a definition
 * that fails a check ends in an Error, so the caller gets no partial list. declaredType and
 * columnFromDeclaredType mirror each other and have to change together.
 */
#include "db/schema_sql.h"

#include <QRegularExpression>
#include <algorithm>

#include "db/errors.h"
#include "db/turkish.h"

namespace db::detail {

QString quoteIdentifier(const QString& name)
{
    // Doubling an inner quote keeps it part of the name: A"B becomes "A""B". Left single, it would
    // end the identifier early.
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool isTextType(FieldType type)
{
    return type == FieldType::Alpha || type == FieldType::Memo;
}

bool isFloatType(FieldType type)
{
    return type == FieldType::Number || type == FieldType::Money || type == FieldType::Bcd;
}

bool isIntegerType(FieldType type)
{
    return type == FieldType::Short || type == FieldType::Long || type == FieldType::AutoInc;
}

QString declaredType(const ColumnDef& column)
{
    switch (column.type) {
    // A width of 0 or less is written as VARCHAR(1), so such a column reads back with size 1.
    case FieldType::Alpha: return QStringLiteral("VARCHAR(%1)").arg(column.size > 0 ? column.size : 1);
    case FieldType::Number: return QStringLiteral("FLOAT");
    case FieldType::Money: return QStringLiteral("MONEY_FLOAT");
    case FieldType::Bcd: return QStringLiteral("BCD_FLOAT");
    case FieldType::Short: return QStringLiteral("SMALLINT");
    case FieldType::Long: return QStringLiteral("INTEGER");
    // AutoInc and Long share this text; on the way back the autoIncrement flag alone tells them
    // apart.
    case FieldType::AutoInc: return QStringLiteral("INTEGER");
    case FieldType::Logical: return QStringLiteral("BOOLEAN");
    case FieldType::Date: return QStringLiteral("DATE_TEXT");
    case FieldType::Time: return QStringLiteral("TIME_TEXT");
    case FieldType::Timestamp: return QStringLiteral("TIMESTAMP_TEXT");
    case FieldType::Memo: return QStringLiteral("MEMO_TEXT");
    case FieldType::Graphic: return QStringLiteral("GRAPHIC_BLOB");
    case FieldType::Binary: return QStringLiteral("BLOB");
    }
    return QStringLiteral("BLOB");
}

ColumnDef columnFromDeclaredType(const QString& name, const QString& declared, bool autoIncrement)
{
    ColumnDef column;
    column.name = name;
    const QString type = declared.trimmed().toUpper();
    // The pattern lists capitals because the text was upper-cased first. VARCHAR(20) and char( 20
    // ) both give a width of 20.
    static const QRegularExpression sized(QStringLiteral("^(?:VAR)?CHAR\\s*\\(\\s*(\\d+)\\s*\\)$"));
    // Tested before the text, since an AutoInc column is declared INTEGER and would otherwise come
    // back as Long.
    if (autoIncrement) {
        column.type = FieldType::AutoInc;
    } else if (const auto match = sized.match(type); match.hasMatch()) {
        column.type = FieldType::Alpha;
        column.size = match.captured(1).toInt();
    } else if (type == QLatin1String("FLOAT")) {
        column.type = FieldType::Number;
    } else if (type == QLatin1String("MONEY_FLOAT")) {
        column.type = FieldType::Money;
    } else if (type == QLatin1String("BCD_FLOAT")) {
        column.type = FieldType::Bcd;
    } else if (type == QLatin1String("SMALLINT")) {
        column.type = FieldType::Short;
    } else if (type == QLatin1String("INTEGER")) {
        column.type = FieldType::Long;
    } else if (type == QLatin1String("BOOLEAN")) {
        column.type = FieldType::Logical;
    } else if (type == QLatin1String("DATE_TEXT")) {
        column.type = FieldType::Date;
    } else if (type == QLatin1String("TIME_TEXT")) {
        column.type = FieldType::Time;
    } else if (type == QLatin1String("TIMESTAMP_TEXT")) {
        column.type = FieldType::Timestamp;
    } else if (type == QLatin1String("MEMO_TEXT")) {
        column.type = FieldType::Memo;
    } else if (type == QLatin1String("GRAPHIC_BLOB")) {
        column.type = FieldType::Graphic;
    } else if (type.contains(QLatin1String("INT"))) {
        // Names written by declaredType have mostly been matched by now, so this takes foreign
        // ones such as BIGINT. The order of the tests from here on follows SQLite's affinity
        // rules: INT wins over CHAR, so CHARINT is an integer.
        column.type = FieldType::Long;
    } else if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB"))
               || type.contains(QLatin1String("TEXT"))) {
        // Text without a width the pattern can read, such as TEXT or NVARCHAR(20), becomes Memo,
        // which needs no size.
        column.type = FieldType::Memo;
    } else if (type.contains(QLatin1String("BLOB")) || type.isEmpty()) {
        // BLOB as declaredType writes it for Binary arrives here too, along with columns declared
        // without a type.
        column.type = FieldType::Binary;
    } else {
        // What is left counts as a number: REAL, DOUBLE, DECIMAL(10,2).
        column.type = FieldType::Number;
    }
    return column;
}

QString physicalIndexName(const QString& table, const QString& index)
{
    // An empty index name, used for the key, gives the table name and the separator alone:
    // c_hrkt__.
    return table + QLatin1String(kIndexSeparator) + index;
}

QString collationFor(FieldType type, bool caseInsensitive)
{
    if (!isTextType(type))
        return {};
    return QString::fromLatin1(caseInsensitive ? turkish::kCollationNoCase : turkish::kCollation);
}

namespace {

const ColumnDef* findColumn(const TableDef& table, const QString& name)
{
    // The pointer returned leads into table.columns, so it holds while the definition lives
    // unchanged.
    for (const ColumnDef& column : table.columns)
        if (column.name.compare(name, Qt::CaseInsensitive) == 0)
            return &column;
    return nullptr;
}

} // namespace

QString createTableSql(const TableDef& table)
{
    const QString name = table.name();
    if (name.isEmpty())
        throw Error(QStringLiteral("Table definition without a name"));
    if (table.columns.empty())
        throw Error(QStringLiteral("Table '%1' has no columns").arg(name));
    QStringList parts;
    int autoIncColumns = 0;
    for (const ColumnDef& column : table.columns) {
        if (column.name.isEmpty())
            throw Error(QStringLiteral("Table '%1' has a column without a name").arg(name));
        if (column.type == FieldType::AutoInc) {
            ++autoIncColumns;
            // SQLite accepts AUTOINCREMENT only on an INTEGER PRIMARY KEY column, so the key is
            // written within the column itself.
            parts << quoteIdentifier(column.name) + QLatin1String(" INTEGER PRIMARY KEY AUTOINCREMENT");
        } else {
            parts << quoteIdentifier(column.name) + QLatin1Char(' ') + declaredType(column);
        }
    }
    if (autoIncColumns > 1)
        throw Error(QStringLiteral("Table '%1' has more than one AutoInc column").arg(name));
    // The key is checked here but not written into the statement; without an AutoInc column it
    // becomes a unique index in createTableStatements.
    for (const QString& key : table.primaryKey) {
        const ColumnDef* column = findColumn(table, key);
        if (!column)
            throw Error(QStringLiteral("Key field '%1' is not a column of table '%2'").arg(key, name));
        // With an AutoInc column the key list may be empty or name just that column; a key of
        // AUTO_CARINO and ISL_TRH throws.
        if (autoIncColumns > 0 && (table.primaryKey.size() != 1 || column->type != FieldType::AutoInc))
            throw Error(QStringLiteral("Table '%1': an AutoInc column is the only key").arg(name));
    }
    // Both texts go into one arg() call, which fills the places in one pass; chained calls would
    // take a %2 inside a name for a place.
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdentifier(name), parts.join(QLatin1String(", ")));
}

QString createIndexSql(const QString& table, const IndexDef& index,
                       const std::function<FieldType(const QString&)>& columnType)
{
    if (index.fields.isEmpty())
        throw Error(QStringLiteral("Index '%1' of table '%2' has no fields").arg(index.name, table));
    QStringList parts;
    for (const QString& field : index.fields) {
        QString part = quoteIdentifier(field);
        const QString collation = collationFor(columnType(field), index.caseInsensitive);
        // The columns are declared without a collation, so the index has to state it; SQLite uses
        // an index for a comparison only when the collations agree.
        if (!collation.isEmpty())
            part += QLatin1String(" COLLATE ") + collation;
        if (index.descending)
            part += QLatin1String(" DESC");
        parts << part;
    }
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(),
             quoteIdentifier(physicalIndexName(table, index.name)), quoteIdentifier(table),
             parts.join(QLatin1String(", ")));
}

} // namespace db::detail

namespace db {

QStringList createTableStatements(const TableDef& table)
{
    using namespace detail;
    const QString name = table.name();
    // Throws for an unknown field, so a wrong index field stops the build before any statement
    // list is returned.
    auto typeOf = [&table](const QString& field) {
        if (const ColumnDef* column = findColumn(table, field))
            return column->type;
        throw Error(QStringLiteral("Index field '%1' is not a column of table '%2'").arg(field, table.name()));
    };
    QStringList statements{createTableSql(table)};
    const bool autoIncKey = std::any_of(table.columns.begin(), table.columns.end(),
                                        [](const ColumnDef& c) { return c.type == FieldType::AutoInc; });
    // An AutoInc column already carries its key in CREATE TABLE, so a further unique index would
    // be redundant.
    if (!table.primaryKey.isEmpty() && !autoIncKey) {
        // The name stays empty on purpose: the loop below refuses empty names, so no named index
        // can take the key's place.
        IndexDef key;
        key.fields = table.primaryKey;
        key.unique = true;
        statements << createIndexSql(name, key, typeOf);
    }
    for (const IndexDef& index : table.indexes) {
        if (index.name.isEmpty())
            throw Error(QStringLiteral("Table '%1' has an index without a name").arg(name));
        statements << createIndexSql(name, index, typeOf);
    }
    return statements;
}

} // namespace db

namespace db::detail {

QString addColumnSql(const QString& table, const ColumnDef& column)
{
    // SQLite's ADD COLUMN does not accept a PRIMARY KEY column, which an AutoInc column has to be.
    if (column.type == FieldType::AutoInc)
        throw Error(QStringLiteral("An AutoInc column cannot be added to table '%1'").arg(table));
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
        .arg(quoteIdentifier(table), quoteIdentifier(column.name), declaredType(column));
}

} // namespace db::detail
