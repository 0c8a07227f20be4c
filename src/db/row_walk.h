#pragma once

// db::walkRows: one SELECT with bound values whose rows are handed to a callback one at a time and
// never kept, for set-based passes over many rows (report subtotals that compute per row). The
// statement is read-only (anything that writes is refused) and leased from the folder's connection
// like every other statement; the callback must not run statements that write.

#include <QByteArrayView>
#include <QString>
#include <QVariantList>
#include <functional>
#include <span>
#include <utility>

namespace db {

class Database;
class Field;
class Table;

namespace detail {
class Statement;
}

// The current row of a walk; columns are 0-based in select order.
class RowReader {
public:
    explicit RowReader(const detail::Statement& statement) : statement_(statement) { }

    bool isNull(int column) const;
    double number(int column) const;  // NULL reads 0
    qint64 integer(int column) const; // NULL reads 0
    bool boolean(int column) const;   // NULL and 0 read false
    QString text(int column) const;   // NULL reads ""
    // The text's UTF-8 bytes, valid until the walk moves on (no copy); NULL reads a null view
    // (isNull()), an empty text an empty view that is not null.
    QByteArrayView utf8(int column) const;

private:
    const detail::Statement& statement_;
};

// Runs `sql` with `binds` (bound in order, as db::Query binds them) and calls `row` for every result
// row. Throws db::Error when the statement fails or would write.
void walkRows(const Database& database, const QString& sql, const QVariantList& binds,
              const std::function<void(const RowReader&)>& row);

// Runs one statement that writes (an UPDATE by key of the rules, say) with bound values, as walkRows
// runs a read, and returns the number of rows it changed. One that changed rows counts as a write
// of every table for the views and for kept reads (db::ReadStamp), as a query's write does.
int runStatement(const Database& database, const QString& sql, const QVariantList& binds);

// One row of a view's table updated beside the view: `sql` is an UPDATE whose marks take the
// values in order and then the rowid ("... SET A = ?, B = ? WHERE rowid = ?"); each value comes
// with the view's field for its column (found by the caller, which writes the same columns on every
// post), nullptr where the view has none. Throws db::Error when the row is gone; the view then takes
// the stored values of the fields it has (Table::rowWritten).
void updateRowBeside(Table& view, const QString& sql, qint64 rowid,
                     std::span<const std::pair<const Field*, QVariant>> values);

// One row of a view's table deleted beside the view: `sql` is a DELETE whose one mark takes the
// rowid ("DELETE FROM t WHERE rowid = ?"). Throws db::Error, having written nothing, when the row is
// gone; once it is deleted the view reads again at its next use (Table::rowDeleted).
void deleteRowBeside(Table& view, const QString& sql, qint64 rowid);

} // namespace db
