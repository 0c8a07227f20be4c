#pragma once

// A field of a one-row settings table (the company settings i_ayar, the invoice defaults dty_ayar)
// as the rules read it: a closed or empty table reads as an empty field (an empty text, no number,
// off).

#include <QString>
#include <optional>

namespace db {
class Table;
}

namespace core {

QString settingText(db::Table& table, const char* field);
// No number when the field is null.
std::optional<double> settingNumber(db::Table& table, const char* field);
bool settingOn(db::Table& table, const char* field);

} // namespace core
