#pragma once

// Reading and writing rows of a test's data folder straight in SQL, past the table rules.

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariantList>

#include "db/database.h"

namespace testsupport {

// The first column of the first row `sql` gives with `values` bound; NaN when there is no row or
// the value is blank.
double firstNumber(const db::Database& database, const QString& sql, const QVariantList& values = {});

// A rate row of dvz_dty: the buying and selling rates of `symbol` from `date` at `time`.
void insertRate(const db::Database& database, const QString& symbol, const QDate& date, const QTime& time,
                double buying, double selling);

} // namespace testsupport
