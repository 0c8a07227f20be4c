#pragma once

// The schema catalogue of the whole program: every table with its columns (in the order the table
// file holds them), key and named indexes, and the column metadata the persistent fields carry.
// The datasets of the data modules over these tables are in datasets.h.
//
// The template database and the data modules are built from this; nothing here opens a database.

#include <QString>
#include <QStringList>
#include <vector>

#include "db/schema.h"

namespace core::catalogue {

// ---- Tables ---------------------------------------------------------------------------------

// Every table of the program, each once, grouped by the subsystem that owns it.
const std::vector<db::TableDef>& allTables();

// The table of that name, matched without regard to case, with or without its extension
// ("c_hrkt", "C_HRKT.DB", "c_hrkt.db"); nullptr when there is none.
const db::TableDef* findTable(const QString& name);

// The column of that name in the table (case-insensitive); nullptr when there is none.
const db::ColumnDef* findColumn(const db::TableDef& table, const QString& column);

// The statements that create a table are db's (db::createTableStatements in db/schema_sql.h).

// ---- Column metadata of the persistent fields -----------------------------------------------

// What a persistent field carries beyond its column: the decimals rule by Tag (10 own-currency
// amount, 20 foreign-currency amount, 30 quantity, 40 second-unit quantity), fixed formats,
// the words a Boolean shows ("Borç;Alacak": true text, false text), an edit mask and a label.
struct ColumnMeta {
    QString table;  // table name without extension: "c_hrkt"
    QString column; // "KPB_TUTAR"
    int tag = 0;
    QString displayFormat; // fixed display format, when the field has one of its own
    QString editFormat;
    QString displayValues; // Booleans: "true text;false text"
    QString editMask;      // "!90:00:00;1;_"
    QString displayLabel;
};

const std::vector<ColumnMeta>& allColumnMeta();
// The metadata of one column (table and column matched without regard to case); nullptr if none.
const ColumnMeta* findColumnMeta(const QString& table, const QString& column);

inline const QString timeEditMask = QStringLiteral("!90:00:00;1;_");

} // namespace core::catalogue
