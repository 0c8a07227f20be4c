#pragma once

// The automatic codes as the tables that receive them use them, so that every consumer behaves
// alike:
//  - a new record of the block's kind takes the block's offered code when the block is on
//    (takeOfferedCode, from the consumer's insert rule);
//  - posting a new record raises the block's next number by one and posts `i_ayar`, whose change
//    rule then offers the next code (raiseCodeNumber, from the consumer's post rule, only while the
//    consumer is in insert state). The number rises whether or not the offered code was kept.
//  - the invoice line does both at its post (takeCodeAtPost).
// Nothing is taken or raised while the branch-transfer screen is showing (records arriving from
// another branch keep their own codes), and an empty next number raises nothing.
//
// A run that writes many records in batches (the spreadsheet imports) holds the settings row with
// HeldCodeNumbers: the row stays in edit for the batch, every raise moves the number (and the
// offered code, by the row's change rule) in its buffer, and the row is posted once when the
// batch ends instead of once per record. Each record still takes its own code; the stored numbers
// after a batch are those the record-by-record posts would have left.

#include <QVariant>
#include <array>

#include "core/settings/auto_code.h"

namespace db {
class Field;
class Table;
} // namespace db

namespace core {

bool codeBlockOn(db::Table& i_ayar, CodeBlock block);

// Copies the offered code into `receiving` when the block is on and no branch transfer runs.
// True when copied.
bool takeOfferedCode(db::Table& i_ayar, CodeBlock block, db::Field& receiving);

// Raises the next number and posts `i_ayar` when the block is on, the number is not empty and no
// branch transfer runs. True when raised.
bool raiseCodeNumber(db::Table& i_ayar, CodeBlock block);

// At the post of a new invoice line: an empty `receiving` takes the offered code and the number
// rises; a line with a code of its own raises nothing.
bool takeCodeAtPost(db::Table& i_ayar, CodeBlock block, db::Field& receiving);

// The settings row held in edit over the batches of a run (one run at a time). Call batchStarted
// right after a batch's transaction begins (the edit must belong to the batch, not to a record's
// savepoint), rowStarted before each record, rowFailed when a record was rolled back (its raises
// are taken back) and batchEnding before the batch commits (posts the row when a number rose,
// else leaves it as it was).
class HeldCodeNumbers {
public:
    explicit HeldCodeNumbers(db::Table& i_ayar);
    ~HeldCodeNumbers();
    HeldCodeNumbers(const HeldCodeNumbers&) = delete;
    HeldCodeNumbers& operator=(const HeldCodeNumbers&) = delete;

    void batchStarted();
    void rowStarted();
    void rowFailed();
    void batchEnding();
    // The row is held in edit for the batch under way.
    bool holds(const db::Table& i_ayar) const;

private:
    std::array<QVariant, 8> numbers() const;

    db::Table& i_ayar_;
    HeldCodeNumbers* previous_;
    bool holding_ = false;                     // the row is in edit for this batch
    std::array<db::Field*, 8> numberFields_{}; // the blocks' next numbers, while holding
    std::array<QVariant, 8> batchNumbers_;     // the next numbers when the batch began
    std::array<QVariant, 8> rowNumbers_;       // and when the record began
};

} // namespace core
