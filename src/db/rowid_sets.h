#pragma once

// A view's condition for statements that read rowids alone (a count, the first rowid), stated so
// that SQLite reads each filter term an index serves by itself from that index alone. SQLite
// drives a statement by one index range and reads every row of it to test the other terms; where
// two terms each have an index, the rows of the one range are read although the other range's
// index already tells which of them pass. Internal to db.

#include <optional>
#include <vector>

#include "db/filter.h"
#include "db/view_sql.h"

namespace db::detail {

class Connection;

// The condition `conjuncts AND rest` over `table` (quoted), the conjuncts being the terms of the
// filter's top-level AND in its order, rest the view's other terms ("1" for none); nullopt when it
// is best left as it is. The result holds exactly the same rows:
//  - The conjuncts that name one column are grouped by it; a group is indexed when SQLite reads its
//    rowids from an index alone (a search of a covering index).
//  - With two or more indexed groups that one index serves together (an index of several
//    columns read alone for all of them), nothing: the planner reads that index.
//  - Else, with two or more indexed groups, their rowids are stepped over their indexes in turns until
//    one ends below kProbeLimit entries or all but one have ended. A group that ends below the
//    limit (the smallest) is read as the set of its rowids (the rows read are its rows only);
//    every other term is tested on those rows.
//  - Else the largest drives over its index and the others become sets of rowids
//    (`+rowid IN (SELECT rowid … )`, each from its own index) that the driving index entries are
//    tested against before any row is read: a count that names only indexed columns reads no row.
// probeLimit is kProbeLimit but in tests.
inline constexpr int kProbeLimit = 20000;
std::optional<SqlPart> rowidSetCondition(Connection& connection, const QString& table,
                                         const std::vector<SqlConjunct>& conjuncts, const SqlPart& rest,
                                         int probeLimit = kProbeLimit);

} // namespace db::detail
