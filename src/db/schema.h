#pragma once

// Schema catalogue types: what a table is made of. A database is created from these
// definitions, and a view is checked against them when it opens.

#include <QString>
#include <QStringList>
#include <vector>

namespace db {

// Column types of the table store. Storage in SQLite:
//   Alpha -> TEXT (cut to size on assignment; empty text stored as NULL)
//   Number, Money, Bcd -> REAL;  Short, Long -> INTEGER;  AutoInc -> INTEGER PRIMARY KEY AUTOINCREMENT
//   Logical -> INTEGER 0/1;  Date -> TEXT yyyy-MM-dd;  Time -> TEXT HH:mm:ss;
//   Timestamp -> TEXT yyyy-MM-ddTHH:mm:ss;  Memo -> TEXT;  Graphic, Binary -> BLOB
enum class FieldType {
    Alpha,
    Number,
    Money,
    Bcd,
    Short,
    Long,
    AutoInc,
    Logical,
    Date,
    Time,
    Timestamp,
    Memo,
    Graphic,
    Binary,
};

struct ColumnDef {
    QString name; // upper case as the tables name it: AUTO_CARINO, ISL_TRH
    FieldType type = FieldType::Alpha;
    int size = 0; // Alpha: the width; 0 for the other types
};

struct IndexDef {
    QString name;       // unique within its table: i_carino
    QStringList fields; // in order
    bool caseInsensitive = false;
    bool descending = false;
    bool unique = false;
};

struct TableDef {
    QString fileName;               // the file name as the tables know it: "c_hrkt.DB"
    std::vector<ColumnDef> columns; // in the owning definition's order
    QStringList primaryKey;         // empty, or the key fields (an AutoInc column is its own key)
    std::vector<IndexDef> indexes;

    // The table name: the file name without its extension ("c_hrkt").
    QString name() const
    {
        const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
        return dot < 0 ? fileName : fileName.left(dot);
    }
};

} // namespace db
