#pragma once

// The table store's messages as the user reads them. The store words its errors in English for
// the program's own matching and logs ("SQLite: database is locked", "cari: Field 'X' not found",
// "Table 'stok' does not exist in folder '…'"); a message box shows them through userText, which
// tells in Turkish what happened and what to check. A text that is not one of the store's (a rule's
// own Turkish message) is returned as it is.

#include <QString>

namespace db {

// The Turkish text of a store message, or `message` itself when it is none of the store's.
QString userText(const QString& message);

// Whether `message` is one of the store's English messages (userText words it anew).
bool isStoreMessage(const QString& message);

} // namespace db
