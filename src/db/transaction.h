#pragma once

// A transaction level on a folder's database (RAII). The outermost level is a real transaction
// (BEGIN IMMEDIATE ... COMMIT), inner levels are savepoints. A level that is not committed is
// rolled back when it goes out of scope; after any rollback every open view of that database
// re-reads and stands on a valid record. Levels end in the reverse order of their start.

#include "db/database.h"

namespace db {

class Transaction {
public:
    explicit Transaction(const Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool isOpen() const { return open_; }
    int level() const { return level_; }  // 1 for the outermost

private:
    std::shared_ptr<detail::Connection> connection_;
    int level_ = 0;
    bool open_ = false;
};

} // namespace db
