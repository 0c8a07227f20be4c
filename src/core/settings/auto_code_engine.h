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

#include "core/settings/auto_code.h"

namespace db {
class Field;
class Table;
}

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

} // namespace core
