/*
 * Runs plain SQL on a test's database, with the values bound in the order of the placeholders.
 */
#include "sql_values.h"

#include <limits>

#include "db/query.h"

namespace testsupport {

double firstNumber(const db::Database& database, const QString& sql, const QVariantList& values)
{
    db::Query q(database, sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    q.open();
    // NaN equals nothing, itself included, so a comparison with an expected number fails; test for
    // it with std::isnan.
    if (q.isEmpty() || q.field(0).isNull())
        return std::numeric_limits<double>::quiet_NaN();
    return q.field(0).asFloat();
}

void insertRate(const db::Database& database, const QString& symbol, const QDate& date, const QTime& time,
                double buying, double selling)
{
    db::Query q(database, "INSERT INTO dvz_dty (SIMGESI, TARIH, SAAT, ALISKURU, SATISKURU) VALUES (?, ?, ?, ?, ?)");
    q.addBindValue(symbol);
    // Date and time are stored as ISO texts.
    q.addBindValue(date.toString("yyyy-MM-dd"));
    q.addBindValue(time.toString("HH:mm:ss"));
    q.addBindValue(buying);
    q.addBindValue(selling);
    q.exec();
}

} // namespace testsupport
