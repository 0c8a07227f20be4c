#pragma once

// A write the program makes for the user carries its permission: while a WritePermit is held on a
// view, the view's checks (its before-events, which otherwise ask the user's right of the
// operation) let the permitted operations through. The permit is held on the stack for the scope
// of the write, nested freely and given back when the scope ends, also when an exception passes;
// it belongs to the view it names, so a write of any other view (or table) still needs its own.
// A delete that asks no question says so itself (Table::remove(DeleteQuestion::None)).

#include <initializer_list>

namespace db {

class Table;

// The operations a permit covers.
enum class Write {
    Insert,
    Edit,
    Delete,
};

// The question a delete lets its rules ask: Ask (a user's delete: the rules may confirm it) or
// None (the program deletes for the user and asks nothing).
enum class DeleteQuestion {
    Ask,
    None,
};

class WritePermit {
public:
    WritePermit(Table& table, std::initializer_list<Write> operations);
    WritePermit(Table& table, Write operation) : WritePermit(table, {operation}) { }
    ~WritePermit();
    WritePermit(const WritePermit&) = delete;
    WritePermit& operator=(const WritePermit&) = delete;

private:
    Table& table_;
    bool covers_[3] = {false, false, false};
};

} // namespace db
