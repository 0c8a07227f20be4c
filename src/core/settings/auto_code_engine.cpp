/*
 * Hands offered codes to new records and moves the next number on in the settings row. Normally
 * each raise edits and posts the row; while a HeldCodeNumbers object holds it, raises stay in the
 * edit buffer until batchEnding. The object registers itself in a process-wide pointer, which is
 * how raiseCodeNumber finds it.
 */
#include "core/settings/auto_code_engine.h"

#include "core/rule_context.h"
#include "core/settings/settings_globals.h"
#include "db/table.h"

namespace core {

namespace {

bool transferRunning()
{
    return ruleContext().branchTransfer;
}

// Returned by reference so that the constructor and destructor can replace the pointer.
HeldCodeNumbers*& heldNumbers()
{
    static HeldCodeNumbers* current = nullptr;
    return current;
}

} // namespace

bool codeBlockOn(db::Table& i_ayar, CodeBlock block)
{
    return i_ayar.isActive() && !i_ayar.isEmpty() && i_ayar.fieldByName(codeBlockFields(block).onOff).asBoolean();
}

bool takeOfferedCode(db::Table& i_ayar, CodeBlock block, db::Field& receiving)
{
    if (transferRunning() || !codeBlockOn(i_ayar, block))
        return false;
    receiving.setAsString(i_ayar.fieldByName(codeBlockFields(block).offeredCode).asString());
    return true;
}

bool raiseCodeNumber(db::Table& i_ayar, CodeBlock block)
{
    if (transferRunning() || !codeBlockOn(i_ayar, block))
        return false;
    // Has to be asked before edit(): afterwards the row is in edit either way, and a row posted in
    // mid-batch would wrongly count as held.
    db::Field& number = i_ayar.fieldByName(codeBlockFields(block).nextNumber);
    if (number.isNull())
        return false;
    // Held for a batch: the row is already in edit and is posted when the batch ends.
    const bool held = heldNumbers() && heldNumbers()->holds(i_ayar);
    i_ayar.edit();
    number.setAsFloat(number.asFloat() + 1);
    if (!held)
        i_ayar.post();
    return true;
}

// The code is taken before the raise, because the raise changes the offered code. With "A7" on
// offer the line gets "A7" and the next number becomes 8.
bool takeCodeAtPost(db::Table& i_ayar, CodeBlock block, db::Field& receiving)
{
    if (!receiving.asString().isEmpty())
        return false;
    if (!takeOfferedCode(i_ayar, block, receiving))
        return false;
    raiseCodeNumber(i_ayar, block);
    return true;
}

HeldCodeNumbers::HeldCodeNumbers(db::Table& i_ayar) : i_ayar_(i_ayar), previous_(heldNumbers())
{
    heldNumbers() = this;
}

HeldCodeNumbers::~HeldCodeNumbers()
{
    heldNumbers() = previous_;
    // A run that ended without batchEnding (an error past the batch) leaves nothing in edit; its
    // transaction has rolled back what the row held.
    if (holding_ && i_ayar_.isActive() && i_ayar_.isEditing()) {
        try {
            i_ayar_.cancel();
        } catch (...) {
        }
    }
}

// A row somebody else already has in edit is not taken over; raises then act as if no batch
// existed.
void HeldCodeNumbers::batchStarted()
{
    holding_ = false;
    if (!i_ayar_.isActive() || i_ayar_.isEmpty() || i_ayar_.isEditing())
        return;
    i_ayar_.edit();
    holding_ = i_ayar_.isEditing();
    if (!holding_)
        return;
    for (std::size_t i = 0; i < codeBlocks().size(); ++i)
        numberFields_[i] = &i_ayar_.fieldByName(codeBlocks()[i].nextNumber);
    batchNumbers_ = numbers();
}

std::array<QVariant, 8> HeldCodeNumbers::numbers() const
{
    std::array<QVariant, 8> values;
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = numberFields_[i]->value();
    return values;
}

bool HeldCodeNumbers::holds(const db::Table& i_ayar) const
{
    return holding_ && &i_ayar == &i_ayar_ && i_ayar_.isEditing();
}

// Needed before each record, since rowFailed restores this snapshot and batchStarted does not fill
// it.
void HeldCodeNumbers::rowStarted()
{
    if (holding_)
        rowNumbers_ = numbers();
}

void HeldCodeNumbers::rowFailed()
{
    if (!holding_ || !i_ayar_.isEditing())
        return;
    for (std::size_t i = 0; i < rowNumbers_.size(); ++i)
        if (numberFields_[i]->value() != rowNumbers_[i])
            numberFields_[i]->setValue(rowNumbers_[i]); // the offered code follows
}

void HeldCodeNumbers::batchEnding()
{
    if (!holding_)
        return;
    // Cleared first, so holds() answers false while the row is posted.
    holding_ = false;
    if (!i_ayar_.isEditing())
        return;
    // Compares values, so a batch whose raises were all taken back, 7 to 8 and back to 7, cancels
    // instead of posting.
    if (numbers() != batchNumbers_)
        i_ayar_.post();
    else
        i_ayar_.cancel();
}

} // namespace core
