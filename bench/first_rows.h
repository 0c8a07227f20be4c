#pragma once

// What a report screen's lazy grid reads first after a filter run, and the same by hand, for the
// benchmarks that time a listing "until the first rows": the count and the first 40 rows.

#include <QString>
#include <benchmark/benchmark.h>

#include "db/query.h"
#include "db/table.h"

inline constexpr int kFirstRows = 40;

// The view's count and one column of its first rows, as the grid reads them.
inline void readFirstRows(db::Table& view, int column)
{
    benchmark::DoNotOptimize(view.recordCount());
    for (int r = 1; r <= kFirstRows; ++r)
        benchmark::DoNotOptimize(view.valueAt(r, column));
}

// The view run again (its filter and order as they stand) and its first rows read.
inline void rereadFirstRows(db::Table& view, int column)
{
    view.refresh();
    readFirstRows(view, column);
}

// A report's filter run on the view and its first rows read.
inline void filteredFirstRows(db::Table& view, const db::Filter& filter, int column)
{
    view.setFilter(filter);
    view.setFiltered(true);
    readFirstRows(view, column);
}

// The count and the first page by plain SQL (the page statement ends in LIMIT 40): both prepared,
// then run.
inline void plainFirstRows(const db::Database& database, const QString& countSql, const QString& pageSql)
{
    db::Query count(database, countSql);
    db::Query page(database, pageSql);
    count.open();
    page.open();
    benchmark::DoNotOptimize(count.field(0).asFloat());
    benchmark::DoNotOptimize(page.recordCount());
}
