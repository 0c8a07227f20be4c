#pragma once

// The SQL of a view: what it selects, its order (index fields, then rowid), the condition of its
// visible rows (filter, range, master link), and keyset conditions that read rows following or
// preceding a position in small blocks without ever loading the table. Internal to db.

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

#include "db/schema.h"
#include "db/value.h"

namespace db::detail {

// One row as a view holds it.
struct Record {
    qint64 rowid = 0;
    QVariantList keys; // the order-key columns as SQLite returned them
    std::vector<Value> values; // one per field of the view
    // A row read with only some of its columns: the fields marked here (by field index). Null for
    // a whole row.
    std::shared_ptr<const std::vector<char>> readOnly;
};

struct OrderKey {
    QString column;    // quoted column name
    QString collation; // "", "TR" or "TR_NOCASE"
    bool descending = false;
    FieldType type = FieldType::Alpha;
};

struct SqlPart {
    QString sql;
    QVariantList binds;
};

class ViewSql {
public:
    QString from;       // the quoted table name
    QString selectList; // rowid, the order keys, the data columns of the fields
    std::vector<OrderKey> keys;
    bool lastKeyIsRowid = false; // the key is the AutoInc column itself
    SqlPart base{QStringLiteral("1"), {}};

    QString keyExpression(std::size_t key) const;
    QString orderBy(bool backward) const;

    // Conditions, in scan order, of the rows after an anchor in the scan direction (backward: the
    // rows before it, nearest first). keys may name fewer than all order keys (a partial key
    // seek); rowid is given only with all keys. inclusive takes the anchor itself too. NULLs sort
    // first, as in SQLite, and are handled without row-value comparisons.
    std::vector<SqlPart> following(const QVariantList& anchorKeys, std::optional<qint64> rowid, bool backward,
                                   bool inclusive) const;

    // SELECT ... WHERE part AND base ORDER BY ... LIMIT ? (the part's values bound first, then
    // base's: binds(part), and the limit last); the select list given, or selectList. The part
    // comes first so that its bound on a key is the one SQLite seeks to (see view_sql.cpp).
    QString selectSql(const QString& partSql, bool backward, const QString& columns = {}) const;
    // The rows after the first `offset` of the part (binds(part), then limit and offset): the
    // rowids chosen by LIMIT ? OFFSET ? in a subquery, then only those rows read.
    QString selectSkippingSql(const QString& partSql, bool backward) const;
    // SELECT COUNT(*) of the rows of part AND base (binds(part)).
    QString countSql(const QString& partSql) const;
    // The same, counting no further than the limit bound last.
    QString countUpToSql(const QString& partSql) const;
    // The values of part AND base in the order the statements above take them.
    QVariantList binds(const SqlPart& part) const;

    // Equality of key i with a value under the key's collation ("k IS NULL" for a null).
    SqlPart keyEquals(std::size_t key, const QVariant& value) const;

private:
    // The last few texts selectSql made, with everything each was made from: a view reads by the
    // same few conditions again and again (the row after the current one, a search by a key), and
    // the same text, kept, is also found by the connection's statement cache without hashing it.
    struct MadeSelect {
        QString part;
        QString columns;
        bool backward = false;
        QString from;
        QString selectList;
        QString base;
        std::vector<OrderKey> keys;
        bool lastKeyIsRowid = false;
        QString sql;
    };
    static constexpr std::size_t kMadeSelects = 4;
    mutable std::vector<MadeSelect> madeSelects_;
    mutable std::size_t nextMadeSelect_ = 0;
};

} // namespace db::detail
