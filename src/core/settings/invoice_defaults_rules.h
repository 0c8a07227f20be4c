#pragma once

// The rules of the company's invoice and search defaults `dty_ayar` (one row): the row is created
// when the table is opened empty (both side switches and both open-new switches on, both finder
// sort choices 1), and an empty SHORT1 becomes 1 at every post. While the invoice-defaults screen
// shows, its post is refused when a side prices in a foreign currency without a known symbol
// (the screen installs that check; see setInvoiceDefaultsCheck).

#include <functional>

namespace db {
class Table;
}

namespace core {

void installInvoiceDefaultsRules(db::Table& dty_ayar);

// The check the post runs while the invoice-defaults screen shows (it refuses with a message and
// db::Abort). Empty: nothing is checked.
void setInvoiceDefaultsCheck(std::function<void(db::Table& dty_ayar)> check);

} // namespace core
