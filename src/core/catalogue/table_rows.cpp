/*
 * Turns compact literal rows into the table, index and column metadata structures of the
 * catalogue. Column lists are built first and then moved into a table definition together with its
 * key and indexes, while metadata is appended to a list the caller owns.
 */
#include "core/catalogue/table_rows.h"

#include <QLatin1Char>

namespace core::catalogue::rows {

// A '#' in a name makes the row a numbered series, both ends included: "X#" from 9 to 11 gives X9,
// X10 and X11, unpadded. If last is below first, no column is added.
void append(std::vector<db::ColumnDef>& to, std::initializer_list<Col> rows)
{
    for (const Col& row : rows) {
        const QString name = QString::fromUtf8(row.name);
        if (!name.contains(QLatin1Char('#'))) {
            to.push_back({name, row.type, row.size});
            continue;
        }
        for (int n = row.first; n <= row.last; ++n) {
            // Each pass starts from a fresh copy because replace() changes the string in place and
            // would leave no '#' for the next number.
            QString numbered = name;
            numbered.replace(QLatin1Char('#'), QString::number(n));
            to.push_back({numbered, row.type, row.size});
        }
    }
}

std::vector<db::ColumnDef> columns(std::initializer_list<Col> rows)
{
    std::vector<db::ColumnDef> result;
    append(result, rows);
    return result;
}

std::vector<db::ColumnDef> columns(std::initializer_list<Col> leading, const std::vector<db::ColumnDef>& rest)
{
    std::vector<db::ColumnDef> result = columns(leading);
    result.insert(result.end(), rest.begin(), rest.end());
    return result;
}

db::IndexDef index(const char* name, const char* fields, int flags)
{
    db::IndexDef def;
    def.name = QString::fromUtf8(name);
    // "A;B" gives two fields in that order; empty parts are dropped, so an empty string gives an
    // empty list.
    def.fields = QString::fromUtf8(fields).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    def.caseInsensitive = (flags & CaseInsensitive) != 0;
    def.descending = (flags & Descending) != 0;
    def.unique = (flags & Unique) != 0;
    return def;
}

db::TableDef table(const char* fileName, std::vector<db::ColumnDef> cols, const char* key,
                   std::vector<db::IndexDef> indexes)
{
    db::TableDef def;
    def.fileName = QString::fromUtf8(fileName);
    def.columns = std::move(cols);
    def.primaryKey = QString::fromUtf8(key).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    def.indexes = std::move(indexes);
    return def;
}

namespace {
// Null becomes a null QString, so a metadata line may leave a text out.
QString text(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}
} // namespace

void meta(std::vector<ColumnMeta>& to, const char* table, std::initializer_list<MetaLine> lines)
{
    for (const MetaLine& line : lines) {
        ColumnMeta m;
        m.table = text(table);
        m.column = text(line.column);
        m.tag = line.tag;
        m.displayValues = text(line.displayValues);
        m.editMask = text(line.editMask);
        m.displayFormat = text(line.displayFormat);
        m.editFormat = text(line.editFormat);
        m.displayLabel = text(line.displayLabel);
        to.push_back(std::move(m));
    }
}

// Sets just the tag and leaves the other settings at their defaults. Nothing is merged: a column
// also listed through meta() gets a second entry.
void tagAll(std::vector<ColumnMeta>& to, const char* table, int tag, std::initializer_list<const char*> columns)
{
    for (const char* column : columns) {
        ColumnMeta m;
        m.table = text(table);
        m.column = text(column);
        m.tag = tag;
        to.push_back(std::move(m));
    }
}

} // namespace core::catalogue::rows
