#pragma once

// Building blocks of the table definitions: one row per column (or per numbered run of columns),
// one line per index, one line per metadata attribute. Used only by the tables_*.cpp files.

#include <initializer_list>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "db/schema.h"

namespace core::catalogue::rows {

inline constexpr db::FieldType A = db::FieldType::Alpha;
inline constexpr db::FieldType N = db::FieldType::Number;
inline constexpr db::FieldType M = db::FieldType::Money;
inline constexpr db::FieldType Bcd = db::FieldType::Bcd;
inline constexpr db::FieldType S = db::FieldType::Short;
inline constexpr db::FieldType I = db::FieldType::Long;
inline constexpr db::FieldType Auto = db::FieldType::AutoInc;
inline constexpr db::FieldType L = db::FieldType::Logical;
inline constexpr db::FieldType D = db::FieldType::Date;
inline constexpr db::FieldType T = db::FieldType::Time;
inline constexpr db::FieldType TS = db::FieldType::Timestamp;
inline constexpr db::FieldType Memo = db::FieldType::Memo;
inline constexpr db::FieldType G = db::FieldType::Graphic;
inline constexpr db::FieldType Bin = db::FieldType::Binary;

// One column, or a numbered run of columns: a name holding '#' stands for the numbers
// first..last in turn ({"ALPHA#", A, 20, 1, 5} is ALPHA1 .. ALPHA5, each text 20).
struct Col {
    const char* name;
    db::FieldType type;
    int size = 0;
    int first = 0;
    int last = 0;
};

// The columns of the rows, runs expanded in place.
std::vector<db::ColumnDef> columns(std::initializer_list<Col> rows);
// The leading rows' columns (keys of their own), then `rest` (the columns another table shares).
std::vector<db::ColumnDef> columns(std::initializer_list<Col> leading, const std::vector<db::ColumnDef>& rest);
void append(std::vector<db::ColumnDef>& to, std::initializer_list<Col> rows);

enum IndexFlag { Plain = 0, CaseInsensitive = 1, Descending = 2, Unique = 4 };

// An index over the fields "A;B;C".
db::IndexDef index(const char* name, const char* fields, int flags = Plain);

// A table: its file name, columns, key fields ("" for none, else "A;B") and indexes.
db::TableDef table(const char* fileName, std::vector<db::ColumnDef> cols, const char* key,
                   std::vector<db::IndexDef> indexes = {});

// Metadata lines of one table; several lines of one column merge into one entry.
struct MetaLine {
    const char* column;
    int tag = 0;
    const char* displayValues = nullptr;
    const char* editMask = nullptr;
    const char* displayFormat = nullptr;
    const char* editFormat = nullptr;
    const char* displayLabel = nullptr;
};
inline MetaLine tag(const char* column, int t)
{
    return {column, t};
}
inline MetaLine shows(const char* column, const char* trueFalse)
{
    return {column, 0, trueFalse};
}
inline MetaLine timeMask(const char* column)
{
    return {column, 0, nullptr, "!90:00:00;1;_"};
}
inline MetaLine mask(const char* column, const char* m)
{
    return {column, 0, nullptr, m};
}
inline MetaLine formats(const char* column, const char* display, const char* edit)
{
    return {column, 0, nullptr, nullptr, display, edit};
}
inline MetaLine label(const char* column, const char* text)
{
    return {column, 0, nullptr, nullptr, nullptr, nullptr, text};
}

// Appends the metadata of one table; `tagged` lists columns that share one Tag.
void meta(std::vector<ColumnMeta>& to, const char* table, std::initializer_list<MetaLine> lines);
void tagAll(std::vector<ColumnMeta>& to, const char* table, int tag, std::initializer_list<const char*> columns);

} // namespace core::catalogue::rows
