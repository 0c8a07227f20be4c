#include "db/rowid_sets.h"

#include <QStringList>
#include <algorithm>
#include <tuple>

#include "db/connection.h"

namespace db::detail {

namespace {

// Conjuncts that name the same single column, ANDed.
struct ColumnGroup {
    QString column;
    SqlPart condition;
    bool indexed = false;
    int size = 0; // index entries stepped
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
        covering =
            detail.startsWith(QLatin1String("SEARCH ")) && detail.contains(QLatin1String(" USING COVERING INDEX "));
        ++steps;
    }
    return steps == 1 && covering;
}

} // namespace

std::optional<SqlPart> rowidSetCondition(Connection& connection, const QString& table,
                                         const std::vector<SqlConjunct>& conjuncts, const SqlPart& rest, int probeLimit)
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
    // One index that serves the groups together (an index of several columns) reads their rows
    // alone, better than any set of one group's rowids.
    SqlPart together;
    for (const ColumnGroup* group : indexed)
        addTerm(together, group->condition.sql, group->condition.binds);
    if (readsIndexAlone(connection, table, together))
        return std::nullopt;
    // The groups' rowids are stepped over their indexes in turns, one entry each, so that they end
    // in the order of their sizes, each at the cost of the smaller ones: stepping stops when one
    // ends below the probe limit (the smallest) or when all but one have ended (the largest).
    struct Stepping {
        ColumnGroup* group;
        Statement rowids;
        bool ended = false;
    };
    std::vector<Stepping> steppings;
    steppings.reserve(indexed.size());
    for (ColumnGroup* group : indexed) {
        steppings.push_back({group, connection.prepare(rowidsOf(table, group->condition))});
        steppings.back().rowids.bindAll(group->condition.binds);
    }
    std::size_t open = steppings.size();
    const ColumnGroup* small = nullptr;
    while (open > 1 && !small) {
        for (Stepping& stepping : steppings) {
            if (stepping.ended)
                continue;
            if (stepping.rowids.step()) {
                ++stepping.group->size;
                continue;
            }
            stepping.ended = true;
            --open;
            if (stepping.group->size < probeLimit) {
                small = stepping.group;
                break;
            }
        }
    }
    // Without a small group, the one still open (else the largest) drives over its index.
    const ColumnGroup* driver = small;
    if (!driver) {
        const Stepping* largest = &steppings.front();
        for (const Stepping& stepping : steppings)
            if (std::tuple(!stepping.ended, stepping.group->size) > std::tuple(!largest->ended, largest->group->size))
                largest = &stepping;
        driver = largest->group;
    }
    const bool driverIsSmall = small != nullptr;
    steppings.clear();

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
