/*
 * Compares the tables of an open database with the catalogue and alters them where they differ.
 * Each public function first reads what the table holds now and picks its action from that, which
 * is what makes a repeated run harmless. Lookups by name ignore letter case. Values move between
 * columns by UPDATE statements, and an index that stands in the way of a column change is dropped
 * before it.
 */
#include "maintenance/upgrade/schema_change.h"

#include <algorithm>
#include <optional>

#include "core/catalogue/catalogue.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/sql_names.h"

namespace maintenance::upgrade {

namespace {

// Answers a copy of the definition, so it stays valid after the table is altered, but it then
// describes the earlier state.
std::optional<db::ColumnDef> tableColumn(const db::Database& database, const QString& table, const QString& column)
{
    for (const db::ColumnDef& c : database.columns(table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return c;
    return std::nullopt;
}

// Null both when the catalogue lacks the table and when the table lacks the column; callers treat
// the two alike.
const db::ColumnDef* catalogueColumn(const QString& table, const QString& column)
{
    const db::TableDef* def = core::catalogue::findTable(table);
    return def ? core::catalogue::findColumn(*def, column) : nullptr;
}

bool isTextType(db::FieldType type)
{
    return type == db::FieldType::Alpha || type == db::FieldType::Memo;
}

// True for the column at any position, so an index over several fields counts too.
bool containsField(const db::IndexDef& index, const QString& column)
{
    return std::any_of(index.fields.begin(), index.fields.end(),
                       [&column](const QString& f) { return f.compare(column, Qt::CaseInsensitive) == 0; });
}

// The named indexes over the column, dropped; their definitions are answered so that they can be
// made again.
std::vector<db::IndexDef> dropIndexesOver(db::Database& database, const QString& table, const QString& column)
{
    std::vector<db::IndexDef> dropped;
    for (const db::IndexDef& index : database.indexes(table)) {
        if (!containsField(index, column))
            continue;
        database.dropIndex(table, index.name);
        dropped.push_back(index);
    }
    return dropped;
}

// The definitions answered by dropIndexesOver are discarded here. A caller that wants the indexes
// back must collect them beforehand, as widenColumn does.
void dropColumn(db::Database& database, const QString& table, const QString& column)
{
    dropIndexesOver(database, table, column);
    database.execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(quoted(table), quoted(column)));
}

// Copies within each row, over the whole table. With onlyBlank a row is written only where the
// receiving column is NULL, so a value already there, even an empty text, is kept.
void copyColumn(db::Database& database, const QString& table, const QString& to, const QString& from,
                bool onlyBlank = false)
{
    QString sql = QStringLiteral("UPDATE %1 SET %2 = %3").arg(quoted(table), quoted(to), quoted(from));
    if (onlyBlank)
        sql += QStringLiteral(" WHERE %1 IS NULL").arg(quoted(to));
    db::Query query(database, sql);
    query.exec();
}

// Compares what the indexes do, not their names. Field order counts: (A, B) and (B, A) differ. The
// letter-case option is compared only if at least one field is a text column of the table.
bool sameIndex(const db::Database& database, const QString& table, const db::IndexDef& a, const db::IndexDef& b)
{
    if (a.fields.size() != b.fields.size() || a.unique != b.unique || a.descending != b.descending)
        return false;
    bool anyText = false;
    for (qsizetype i = 0; i < a.fields.size(); ++i) {
        if (a.fields[i].compare(b.fields[i], Qt::CaseInsensitive) != 0)
            return false;
        if (const auto column = tableColumn(database, table, a.fields[i]); column && isTextType(column->type))
            anyText = true;
    }
    // The letter-case option exists only on text columns.
    return !anyText || a.caseInsensitive == b.caseInsensitive;
}

} // namespace

QString quoted(const QString& identifier)
{
    return db::quotedName(identifier);
}

QStringList addMissingColumns(db::Database& database, const QString& table, const ColumnSet& columns)
{
    QStringList added;
    for (const db::ColumnDef& column : columns) {
        // A column that is present is left as it is, even when its type or width differs from the
        // catalogue's.
        if (tableColumn(database, table, column.name))
            continue;
        const db::ColumnDef* current = catalogueColumn(table, column.name);
        if (!current)
            continue;
        database.addColumn(table, *current);
        added << current->name;
    }
    return added;
}

bool dropObsoleteColumn(db::Database& database, const QString& table, const QString& column)
{
    // The catalogue is asked first: a listed column stays whatever the table holds.
    if (catalogueColumn(table, column) || !tableColumn(database, table, column))
        return false;
    dropColumn(database, table, column);
    return true;
}

// Finds out from the two columns present how far an earlier run came, and continues from there.
// With a target of 80, a column of 50 goes through the copy, while one of 80 or 100 does not.
bool widenColumn(db::Database& database, const QString& table, const QString& column, int width)
{
    // width counts only for a column the catalogue does not list. For a listed one the catalogue's
    // definition replaces this one whole, type included.
    db::ColumnDef target{column, db::FieldType::Alpha, width};
    if (const db::ColumnDef* current = catalogueColumn(table, column))
        target = *current;
    const QString temporary = column + QStringLiteral("_TMP");
    const std::optional<db::ColumnDef> existing = tableColumn(database, table, column);
    const bool hasTemporary = tableColumn(database, table, temporary).has_value();

    if (!existing) {
        // Dropped by an earlier run that stopped before making it again: the values wait in the
        // temporary column.
        database.addColumn(table, target);
        if (hasTemporary) {
            copyColumn(database, table, column, temporary);
            dropColumn(database, table, temporary);
        }
        return true;
    }
    // Nothing to widen: one side is not of type Alpha, or the column is wide enough already.
    if (existing->type != db::FieldType::Alpha || target.type != db::FieldType::Alpha
        || existing->size >= target.size) {
        if (!hasTemporary)
            return false;
        // Made again already; values not yet copied back are taken from the temporary column.
        copyColumn(database, table, column, temporary, true);
        dropColumn(database, table, temporary);
        return true;
    }
    // The narrow column still holds every value; a temporary column beside it is only a copy.
    if (hasTemporary)
        dropColumn(database, table, temporary);
    // Collected before the column goes, since dropColumn would drop these indexes without keeping
    // their definitions.
    const std::vector<db::IndexDef> indexes = dropIndexesOver(database, table, column);
    // The temporary column already has the target width, so the values fit on the way out and
    // back. From here until the second copy is done, it must not be dropped: once the old column
    // is gone it holds the only values.
    database.addColumn(table, db::ColumnDef{temporary, db::FieldType::Alpha, target.size});
    copyColumn(database, table, temporary, column);
    dropColumn(database, table, column);
    database.addColumn(table, target);
    copyColumn(database, table, column, temporary);
    dropColumn(database, table, temporary);
    for (const db::IndexDef& index : indexes)
        database.createIndex(table, index);
    return true;
}

namespace {

const db::IndexDef& catalogueIndex(const QString& table, const QString& index)
{
    const db::TableDef* def = core::catalogue::findTable(table);
    const auto wanted = def
        ? std::find_if(def->indexes.begin(), def->indexes.end(),
                       [&index](const db::IndexDef& i) { return i.name.compare(index, Qt::CaseInsensitive) == 0; })
        : std::vector<db::IndexDef>::const_iterator();
    // def is tested first, because without a table the iterator is a default one and must not be
    // compared. An unlisted name throws rather than answering false, so a mistyped index in a plan
    // shows at once.
    if (!def || wanted == def->indexes.end())
        throw db::Error(QStringLiteral("Index '%1' of table '%2' is not a current index").arg(index, table));
    return *wanted;
}

} // namespace

// False for a missing index and for one that differs; throws if the catalogue does not list it.
bool indexIsCurrent(const db::Database& database, const QString& table, const QString& index)
{
    const db::IndexDef& wanted = catalogueIndex(table, index);
    for (const db::IndexDef& existing : database.indexes(table))
        if (existing.name.compare(index, Qt::CaseInsensitive) == 0)
            return sameIndex(database, table, existing, wanted);
    return false;
}

bool rebuildIndex(db::Database& database, const QString& table, const QString& index)
{
    const db::IndexDef& wanted = catalogueIndex(table, index);
    for (const db::IndexDef& existing : database.indexes(table)) {
        if (existing.name.compare(index, Qt::CaseInsensitive) != 0)
            continue;
        if (sameIndex(database, table, existing, wanted))
            return false;
        // Dropped under the name the table has, which may differ in letter case, then created
        // under the catalogue's. A missing index runs through the loop without a match and is
        // simply created.
        database.dropIndex(table, existing.name);
        break;
    }
    database.createIndex(table, wanted);
    return true;
}

} // namespace maintenance::upgrade
