#pragma once

// The schema changes of the upgrade steps, each idempotent: run again on a folder where it has
// already run (wholly or in part) it finishes the work and changes nothing else. Types, widths and
// index definitions come from the current catalogue. None of them opens a transaction; the step
// runs them inside its own.

#include <QString>
#include <QStringList>

#include "db/database.h"
#include "maintenance/upgrade/column_sets.h"

namespace maintenance::upgrade {

// Adds, in the set's order, each column of the set that the table lacks, with the type and width
// the catalogue gives the table's column. A column the current table no longer has is not added.
// Answers the names added.
QStringList addMissingColumns(db::Database& database, const QString& table, const ColumnSet& columns);

// Drops the column when the table has it and the current table does not (a column the catalogue
// still lists is kept). Indexes over the column go with it. True when it was dropped.
bool dropObsoleteColumn(db::Database& database, const QString& table, const QString& column);

// Widens a text column to the catalogue's width (at least `width`) by copy: a temporary column
// <COLUMN>_TMP takes the values, the column is made again with the new width at the end of the
// table and takes them back, the temporary column goes. Indexes over the column are made again.
// A column already that wide is left alone; a temporary column left by an earlier run gives its
// values back first. True when the column was changed.
bool widenColumn(db::Database& database, const QString& table, const QString& column, int width);

// Makes the table's named index as the catalogue defines it: created when missing, made again
// when it differs, left alone when it is right. True when it was (re)made.
bool rebuildIndex(db::Database& database, const QString& table, const QString& index);
// Whether the table holds the named index as the catalogue defines it.
bool indexIsCurrent(const db::Database& database, const QString& table, const QString& index);

// "NAME" with embedded quotes doubled.
QString quoted(const QString& identifier);

} // namespace maintenance::upgrade
