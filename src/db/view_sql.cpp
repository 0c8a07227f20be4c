#include "db/view_sql.h"

#include <algorithm>

namespace db::detail {

QString ViewSql::keyExpression(std::size_t key) const
{
    const OrderKey& k = keys[key];
    return k.collation.isEmpty() ? k.column : k.column + QLatin1String(" COLLATE ") + k.collation;
}

QString ViewSql::orderBy(bool backward) const
{
    QStringList terms;
    for (std::size_t i = 0; i < keys.size(); ++i)
        terms << keyExpression(i) + ((keys[i].descending != backward) ? QLatin1String(" DESC") : QLatin1String(""));
    if (!lastKeyIsRowid)
        terms << (backward ? QStringLiteral("rowid DESC") : QStringLiteral("rowid"));
    return terms.join(QLatin1String(", "));
}

SqlPart ViewSql::keyEquals(std::size_t key, const QVariant& value) const
{
    if (!value.isValid() || value.isNull())
        return {keys[key].column + QLatin1String(" IS NULL"), {}};
    return {keyExpression(key) + QLatin1String(" = ?"), {value}};
}

std::vector<SqlPart> ViewSql::following(const QVariantList& anchorKeys, std::optional<qint64> rowid, bool backward,
                                        bool inclusive) const
{
    std::vector<SqlPart> parts;
    const std::size_t given = std::size_t(anchorKeys.size());

    auto prefix = [&](std::size_t count) {
        SqlPart part;
        QStringList terms;
        for (std::size_t i = 0; i < count; ++i) {
            SqlPart eq = keyEquals(i, anchorKeys.at(qsizetype(i)));
            terms << eq.sql;
            part.binds += eq.binds;
        }
        part.sql = terms.join(QLatin1String(" AND "));
        return part;
    };
    auto joined = [](const SqlPart& a, const QString& sql, const QVariantList& binds) {
        SqlPart part;
        part.sql = a.sql.isEmpty() ? sql : a.sql + QLatin1String(" AND ") + sql;
        part.binds = a.binds + binds;
        return part;
    };

    // Deepest level: equal on every given key.
    if (rowid) {
        if (!lastKeyIsRowid || given < keys.size()) {
            const char* op =
                backward ? (inclusive ? "rowid <= ?" : "rowid < ?") : (inclusive ? "rowid >= ?" : "rowid > ?");
            parts.push_back(joined(prefix(given), QLatin1String(op), {*rowid}));
        } else if (inclusive) {
            parts.push_back(prefix(given));
        }
    } else if (inclusive) {
        SqlPart all = prefix(given);
        if (all.sql.isEmpty())
            all.sql = QStringLiteral("1");
        parts.push_back(all);
    }
    // Then, for each key from the last given one up: equal before it, strictly after on it.
    for (std::size_t n = given; n-- > 0;) {
        const SqlPart head = prefix(n);
        const QVariant& value = anchorKeys.at(qsizetype(n));
        const bool null = !value.isValid() || value.isNull();
        const bool ascending = keys[n].descending == backward; // scan order on this key, NULLs first
        if (ascending) {
            if (null)
                parts.push_back(joined(head, keys[n].column + QLatin1String(" IS NOT NULL"), {}));
            else
                parts.push_back(joined(head, keyExpression(n) + QLatin1String(" > ?"), {value}));
        } else if (!null) {
            parts.push_back(joined(head, keyExpression(n) + QLatin1String(" < ?"), {value}));
            parts.push_back(joined(head, keys[n].column + QLatin1String(" IS NULL"), {}));
        }
    }
    return parts;
}

QVariantList ViewSql::binds(const SqlPart& part) const
{
    return part.binds + base.binds;
}

// The part comes first: where the part and the view's condition both bound the same key (a keyset
// after the anchor and the view's range or filter from its start), SQLite takes the first such
// term it meets as the start of the index range and tests the other on each row, so every block
// seeks to its anchor instead of walking from the start of the view's range.
QString ViewSql::selectSql(const QString& partSql, bool backward, const QString& columns) const
{
    const auto sameKeys = [this](const std::vector<OrderKey>& made) {
        return std::equal(made.begin(), made.end(), keys.begin(), keys.end(),
                          [](const OrderKey& a, const OrderKey& b) {
                              return a.descending == b.descending && a.type == b.type && a.column == b.column
                                  && a.collation == b.collation;
                          });
    };
    for (const MadeSelect& made : madeSelects_) {
        if (made.backward == backward && made.part == partSql && made.columns == columns && made.base == base.sql
            && made.lastKeyIsRowid == lastKeyIsRowid && made.from == from
            && (!columns.isEmpty() || made.selectList == selectList) && sameKeys(made.keys))
            return made.sql;
    }
    MadeSelect made{partSql,
                    columns,
                    backward,
                    from,
                    columns.isEmpty() ? selectList : QString(),
                    base.sql,
                    keys,
                    lastKeyIsRowid,
                    QStringLiteral("SELECT %1 FROM %2 WHERE (%3) AND (%4) ORDER BY %5 LIMIT ?")
                        .arg(columns.isEmpty() ? selectList : columns, from, partSql, base.sql, orderBy(backward))};
    const QString sql = made.sql;
    if (madeSelects_.size() < kMadeSelects) {
        madeSelects_.push_back(std::move(made));
    } else {
        madeSelects_[nextMadeSelect_] = std::move(made);
        nextMadeSelect_ = (nextMadeSelect_ + 1) % kMadeSelects;
    }
    return sql;
}

// The rows skipped are found by their rowids alone, in a subquery that an index of the order keys
// serves by itself (it holds the keys and the rowid): the skip reads index pages, never the rows,
// and only the rows kept are read whole, by rowid. Where the condition names other columns, the
// subquery reads those rows as any read of the condition would.
QString ViewSql::selectSkippingSql(const QString& partSql, bool backward) const
{
    const QString order = orderBy(backward);
    return QStringLiteral("SELECT %1 FROM %2 WHERE rowid IN (SELECT rowid FROM %2 WHERE (%3) AND (%4) ORDER BY %5 "
                          "LIMIT ? OFFSET ?) ORDER BY %5")
        .arg(selectList, from, partSql, base.sql, order);
}

QString ViewSql::countSql(const QString& partSql) const
{
    // Every row: without a WHERE SQLite counts the entries of its smallest index page by page
    // (a quarter of the time of stepping each entry).
    if (partSql == QLatin1String("1") && base.sql == QLatin1String("1"))
        return QStringLiteral("SELECT COUNT(*) FROM %1").arg(from);
    return QStringLiteral("SELECT COUNT(*) FROM %1 WHERE (%2) AND (%3)").arg(from, partSql, base.sql);
}

QString ViewSql::countUpToSql(const QString& partSql) const
{
    return QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 WHERE (%2) AND (%3) LIMIT ?)")
        .arg(from, partSql, base.sql);
}

} // namespace db::detail
