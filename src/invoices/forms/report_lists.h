#pragma once

// What the invoice reports fill their criteria lists with and how they read a typed state word.

#include <QString>
#include <QStringList>
#include <initializer_list>

namespace db {
class Table;
}

namespace invoices {

// The non-empty texts of one column of a table, in Turkish order (the table need not be open).
QStringList columnTexts(db::Table& table, const char* column);

// The company's state words of the keys given, in that order.
QStringList stateWordsOf(std::initializer_list<int> keys);

// The word of the first key whose state word equals `typed` after upper-casing the letters a to z
// of both; empty when none does.
QString matchStateWord(const QString& typed, std::initializer_list<int> keys);

// The order the invoice reports list and read the state words in.
inline constexpr std::initializer_list<int> kListStateKeys = {1, 2, 5, 6, 7, 4, 3};

} // namespace invoices
