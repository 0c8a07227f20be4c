#pragma once

// The new company's database of the year-end carry-over, built from the active company's one in a
// single pass: the schema as it is (tables, indexes, the rest), then each table's surviving rows,
// with the columns the carry-over resets or converts taking their new values as the rows are
// copied. Rows the carry-over would delete are never copied. The old database is only read, in one
// snapshot, through the engine (attached to the new file's connection), never as a file.

#include <QString>
#include <QVariantList>
#include <map>
#include <vector>

namespace maintenance {

// What happens to one table of the old company.
struct TableCarry {
    bool rows = true;            // false: the table starts empty
    bool restartNumbers = false; // its autoincrement counter starts again (only with rows false)
    // An SQL condition over the old row: only rows where it is true are copied (empty: every row).
    // The old company's tables are named with the schema `eski`.
    QString keptRows;
    // Column name (as in the table) → the SQL expression of its new value over the old row. A
    // column the table does not have is passed over.
    std::map<QString, QString> columns;
};

struct CarriedDatabasePlan {
    // By table name in lower case; a table not named here is copied whole.
    std::map<QString, TableCarry> tables;
    // The values the expressions and conditions bind (?1, ?2, ...).
    QVariantList binds;
    // A query over the old database (schema `eski`) answered from the same snapshot the rows are
    // copied from, e.g. the sums of the rows that are not copied; empty: none.
    QString snapshotQuery;
};

// Builds `newFile` (which must not exist) from `oldFile` by the plan, in one transaction that is
// on disk when it returns; returns the snapshot query's rows. Throws db::Error with the engine's
// message; the caller removes a half-built file.
std::vector<QVariantList> buildCarriedDatabase(const QString& oldFile, const QString& newFile,
                                               const CarriedDatabasePlan& plan);

} // namespace maintenance
