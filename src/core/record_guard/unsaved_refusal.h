#pragma once

// The refusal of a command while a record is unsaved: the card and movement screens and the rules
// that decide for them (the stock card's) refuse a command that would leave the record while its
// table is in edit or insert state.

#include <QString>

namespace db {
class DataSet;
}

namespace core {

// A command while `table` is unsaved: `text` ("Uyarı", warning icon) and true.
bool refusedWhileEditing(const db::DataSet& table, const QString& text);

} // namespace core
