#pragma once

// The record-changed check of account cards and account movements: while their screen is open,
// an edited (not a new) record whose general information changed raises the record-changed
// question (core/record_guard); its answer lets the post go on or aborts it.

namespace db {
class Table;
}

namespace accounts {

// Remembers TICARIUNVANI, ADI, SOYADI, CARIKODU, GRUBU, VERGIDAIRESI and VERGINO when the card's
// edit begins.
void rememberAccountGeneralInformation(const db::Table& card);
// Card post step: on the open card, for an edited card whose remembered fields changed.
void accountRecordChangedCheck(db::Table& card);
// Movement post step: on the open movement screen, for an edited movement whose direction, kind,
// date, time, balance amount or balance currency changed against the remembered values.
void movementRecordChangedCheck(db::Table& movement);

} // namespace accounts
