#pragma once

// The record-changed check of stock cards and stock movements: while their form is showing, an
// edited (not a new) record whose general information changed raises the record-changed question
// (core/record_guard); its answer lets the post go on or aborts it.

namespace db {
class Table;
}

namespace stock {

struct MovementEditMemory;

// Remembers CINSI, BIRIMI, TURU, GRUBU, STOKKODU, OZKOD1 and OZKOD2 when the card's edit begins.
void rememberCardGeneralInformation(const db::Table& card);
// Card post step: on the card form, for an edited card whose remembered fields changed.
void cardRecordChangedCheck(db::Table& card);
// Movement post step: on the movement form, for an edited movement whose direction, kind, date,
// time, amount, currency or quantity changed against the edit memory.
void movementRecordChangedCheck(db::Table& movement, const MovementEditMemory& memory);

} // namespace stock
