#pragma once

// db::ReadStamp: what a reader kept of a table inside a transaction (rows it read, or wrote itself)
// is still what the table holds while the stamp it took then is current. The stamp moves with every
// write of the table through the store (a view's post or delete, a query, a statement, a write
// beside a view), and a rollback that undid writes or the start of a transaction moves every
// table's. Inside a transaction no other connection can write, so nothing else changes the rows.
// A stamp of ofStored is kept from one transaction to the next: it moves with another connection's
// commit instead of with the start of a transaction, which moves it only when such a commit came
// before it.

#include <QString>
#include <QtGlobal>
#include <memory>

namespace db {

class Database;

namespace detail {
class Connection;
}

class ReadStamp {
public:
    ReadStamp() = default; // current nowhere

    // The table's stamp now; one that is current nowhere outside a transaction.
    static ReadStamp of(const Database& database, const QString& table);
    // The table's stamp now, also outside a transaction, for rows a reader keeps from one
    // transaction to the next: the store is asked first whether another connection committed since
    // it last looked (such a commit moves every table's stamp), and asked again by isCurrent
    // (inside a transaction once, for a commit made before it began). Current inside and outside
    // transactions while the table holds what it held when the stamp was taken, on the same
    // folder's store: a reader that writes the table itself inside a transaction still knows it
    // after the commit by afterOneWrite.
    static ReadStamp ofStored(const Database& database, const QString& table);
    // Whether the table the stamp was taken of still holds what it held then. The stamp keeps the
    // table's write counter, so the check reads two numbers and looks nothing up (a stamp of
    // ofStored asks the store for other connections' commits first, one statement outside a
    // transaction, and one in each transaction).
    bool isCurrent(const Database& database) const;
    // The stamp after exactly one more write of the table: a reader that then wrote the table once
    // itself still knows what it holds when this is current (no other write came between).
    ReadStamp afterOneWrite() const;

private:
    std::weak_ptr<detail::Connection> connection_;
    const quint64* generation_ = nullptr; // the table's counter, valid while the connection lives
    quint64 version_ = 0;
    bool stored_ = false; // taken by ofStored: current outside a transaction too
};

} // namespace db
