#include "db/rowid_sets.h"

#include <QStringList>
#include <algorithm>

#include "db/connection.h"

namespace db::detail {

namespace {

// Conjuncts that name the same single column, ANDed.
struct ColumnGroup {
    QString column;
    SqlPart condition;
    bool indexed = false;
    int size = 0; // index entries, counted up to the probe limit
};

void addTerm(SqlPart& to, const QString& sql, const QVariantList& binds)
{
    to.sql = to.sql.isEmpty() ? sql : to.sql + QLatin1String(" AND ") + sql;
    to.binds += binds;
}

QString rowidsOf(const QString& table, const SqlPart& condition)
{
    return QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(table, condition.sql);
}

// SQLite reads the rowids of the condition from one index alone, never a row.
bool readsIndexAlone(Connection& connection, const QString& table, const SqlPart& condition)
{
    Statement plan = connection.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + rowidsOf(table, condition));
    plan.bindAll(condition.binds);
    int steps = 0;
    bool covering = false;
    while (plan.step()) {
        const QString detail = plan.text(3);
        covering = detail.startsWith(QLatin1String("SEARCH ")) && detail.contains(QLatin1String(" USING COVERING INDEX "));
        ++steps;
    }
    return steps == 1 && covering;
}

int sizeUpTo(Connection& connection, const QString& table, const SqlPart& condition, int limit)
{
    Statement count =
        connection.prepare(QStringLiteral("SELECT COUNT(*) FROM (%1 LIMIT ?)").arg(rowidsOf(table, condition)));
    count.bindAll(condition.binds);
    count.bindInt(int(condition.binds.size()) + 1, limit);
    return count.step() ? int(count.int64(0)) : 0;
}

} // namespace

std::optional<SqlPart> rowidSetCondition(Connection& connection, const QString& table,
                                         const std::vector<SqlConjunct>& conjuncts, const SqlPart& rest,
                                         int probeLimit)
{
    std::vector<ColumnGroup> groups;
    std::vector<const SqlConjunct*> others;
    for (const SqlConjunct& conjunct : conjuncts) {
        if (conjunct.columns.size() != 1) {
            others.push_back(&conjunct);
            continue;
        }
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const ColumnGroup& g) { return g.column == conjunct.columns.front(); });
        if (group == groups.end()) {
            groups.push_back({conjunct.columns.front(), {}});
            group = std::prev(groups.end());
        }
        addTerm(group->condition, QLatin1Char('(') + conjunct.condition.sql + QLatin1Char(')'),
                conjunct.condition.binds);
    }
    if (groups.size() < 2)
        return std::nullopt;
    std::vector<ColumnGroup*> indexed;
    for (ColumnGroup& group : groups) {
        group.indexed = readsIndexAlone(connection, table, group.condition);
        if (group.indexed)
            indexed.push_back(&group);
    }
    if (indexed.size() < 2)
        return std::nullopt;
    // Counted in rounds whose limit grows eightfold up to the probe limit, until one group comes
    // below the round's limit: a small group is found at a cost near its own size.
    for (int limit = std::max(1, probeLimit / 64);; limit = std::min(probeLimit, limit * 8)) {
        bool below = false;
        for (ColumnGroup* group : indexed) {
            group->size = sizeUpTo(connection, table, group->condition, limit);
            below = below || group->size < limit;
        }
        if (below || limit == probeLimit)
            break;
    }
    std::stable_sort(indexed.begin(), indexed.end(),
                     [](const ColumnGroup* a, const ColumnGroup* b) { return a->size < b->size; });
    const ColumnGroup* driver = indexed.front();
    const bool driverIsSmall = driver->size < probeLimit;

    SqlPart out;
    if (driverIsSmall) {
        addTerm(out, QStringLiteral("rowid IN (%1)").arg(rowidsOf(table, driver->condition)), driver->condition.binds);
    } else {
        addTerm(out, driver->condition.sql, driver->condition.binds);
        for (const ColumnGroup* group : indexed)
            if (group != driver)
                addTerm(out, QStringLiteral("+rowid IN (%1)").arg(rowidsOf(table, group->condition)),
                        group->condition.binds);
    }
    // The terms tested on each row the sets let through.
    for (const ColumnGroup& group : groups)
        if (&group != driver && (driverIsSmall || !group.indexed))
            addTerm(out, group.condition.sql, group.condition.binds);
    for (const SqlConjunct* conjunct : others)
        addTerm(out, QLatin1Char('(') + conjunct->condition.sql + QLatin1Char(')'), conjunct->condition.binds);
    if (rest.sql != QLatin1String("1"))
        addTerm(out, rest.sql, rest.binds);
    return out;
}

} // namespace db::detail
