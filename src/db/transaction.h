#pragma once

// A transaction level on a folder's database (RAII). The outermost level is a real transaction
// (BEGIN IMMEDIATE ... COMMIT), inner levels are savepoints. A level that is not committed is
// rolled back when it goes out of scope; after any rollback every open view of that database
// re-reads and stands on a valid record. Levels end in the reverse order of their start.
//
// A level is its own (the default: a savepoint inside another level, so that its caller may
// catch its failure and carry on) or joined. Joined levels are those of a view's post or delete
// and of rules that write together with them: inside another joined level a joined level opens
// no savepoint and shares it, for its failure is never caught on the way out: the enclosing level
// rolls back with it (it refuses to commit after a level sharing it failed). Code inside a post's
// rules that catches a nested write's failure and carries on opens an own level around that write.

#include "db/database.h"

namespace db {

class Transaction {
public:
    enum class Kind { Own, Joined };
    explicit Transaction(const Database& database, Kind kind = Kind::Own);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool isOpen() const { return open_; }
    int level() const { return level_; } // 1 for the outermost

private:
    std::shared_ptr<detail::Connection> connection_;
    int level_ = 0;
    bool open_ = false;
};

} // namespace db
