#include "documents/line_comparison.h"

#include <QStringList>

#include "db/field.h"
#include "db/query.h"
#include "db/sql_names.h"
#include "db/table.h"
#include "documents/buffer_copy.h"
#include "documents/document_kind.h"

namespace documents {

namespace {

// The saved view lists exactly its header's lines: its master link and nothing narrower.
bool listsItsHeadersLines(const db::Table& savedLines)
{
    return !savedLines.isFiltered() && !savedLines.hasRange() && !savedLines.hasOnFilterRecord();
}

} // namespace

std::optional<QSet<qint64>> linesAsSaved(const db::Table& bufferLines, const db::Table& savedLines,
                                         const DocumentKeys& keys, const QSet<QString>& skip, const QVariant& headerKey)
{
    if (!listsItsHeadersLines(savedLines))
        return std::nullopt;
    // The fields sameValues() compares, each as one null-safe test of the stored values.
    QStringList same;
    for (const auto& [buffered, other] : comparedFields(bufferLines, savedLines, skip)) {
        const db::Field& f = *buffered;
        if (other->type() != f.type() || other->size() != f.size())
            return std::nullopt;
        // Columns of one field type have affinities under which IS converts neither side, so two
        // values it finds the same are of one storage class or an integer and a real of one value,
        // which a number field reads alike; a column without affinity (binary) is not read so.
        const QString column = db::quotedName(f.name());
        same << QStringLiteral("t.%1 IS f.%1 COLLATE BINARY").arg(column);
        if (f.type() == db::FieldType::Binary || f.type() == db::FieldType::Graphic)
            same << QStringLiteral("typeof(t.%1) = typeof(f.%1)").arg(column);
    }
    const QString savedKey = db::quotedName(keys.savedLine);
    const QString buffer = db::quotedTableName(bufferLines);
    QString sql = QStringLiteral("SELECT t.%1 FROM %2 t JOIN %3 f ON f.%4 = t.%4 WHERE f.%5 = ? AND t.%4 > 0 "
                                 "AND t.%4 NOT IN (SELECT %4 FROM %2 WHERE %4 > 0 GROUP BY %4 HAVING COUNT(*) > 1)")
                      .arg(db::quotedName(keys.bufferLine), buffer, db::quotedTableName(savedLines), savedKey,
                           db::quotedName(keys.lineParent));
    if (!same.isEmpty())
        sql += QStringLiteral(" AND ") + same.join(QLatin1String(" AND "));
    db::Query q(bufferLines.database(), sql);
    q.addBindValue(headerKey);
    q.open();
    QSet<qint64> lines;
    for (q.first(); !q.eof(); q.next())
        lines.insert(q.field(0).asInteger());
    return lines;
}

bool everySavedLineKept(const db::Table& bufferLines, const db::Table& savedLines, const DocumentKeys& keys,
                        const QVariant& headerKey)
{
    if (!listsItsHeadersLines(savedLines))
        return false;
    const QString savedKey = db::quotedName(keys.savedLine);
    db::Query q(savedLines.database(),
                QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 NOT IN (SELECT %3 FROM %4 WHERE %3 > 0) LIMIT 1")
                    .arg(db::quotedTableName(savedLines), db::quotedName(keys.lineParent), savedKey,
                         db::quotedTableName(bufferLines)));
    q.addBindValue(headerKey);
    q.open();
    return q.isEmpty();
}

} // namespace documents
