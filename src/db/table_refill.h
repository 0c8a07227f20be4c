#pragma once

// A table filled anew from nothing (a report's subtotal table, a screen's buffer table): opened
// when it is closed, every row deleted, and read again so the view stands empty before the new
// rows are appended.

namespace db {

class Table;

void openEmptied(Table& table);

} // namespace db
