#pragma once

// Installers of the stock rules on the views of the data module. installStockRules attaches all
// of them and is called from core::installTableRules.

#include <QtGlobal>

class QString;
class QVariant;

namespace core {
class TData;
class TData2;
} // namespace core

namespace db {
class Field;
}

namespace stock {

void installStockRules(core::TData& data, core::TData2& data2);

void installMovementRules(core::TData& data);
// Deletes the stock movement `key` (AUTO_STOKHAREKETNO) for the rules of a document that wrote it,
// the WritePermit for a delete held on the s_hrkt view, and moves its variant's balance back, as a
// delete through the view would; beside the view when its delete has no more to do than that (one
// DELETE by rowid, the view reading again at its next use). True when done, or when the movement is
// gone already; false, having written nothing, when the delete must go through the view.
bool deleteMovementBeside(core::TData& data, qint64 key);
void installBalanceRules(core::TData& data);
void installCardRules(core::TData& data);
void installCodeTableRules(core::TData& data);
void installBarcodeRules(core::TData& data);

// Writes of the rules that leave a field alone when it already holds the value. Writing the value
// a field holds changes nothing stored, yet every write runs the view's notifications; the rules
// write many fields on every post whose values seldom move. A field with a change or validation
// handler is always written, so that its handler runs as before.
void setNumberUnlessHeld(db::Field& f, double value); // the very number, the same sign of zero too
// A text, date or time is compared as the field would store it (a text cut to its size and blank
// as no value, a time to the whole second).
void setUnlessHeld(db::Field& f, const QVariant& value);
void setTextUnlessHeld(db::Field& f, const QString& text);

} // namespace stock
