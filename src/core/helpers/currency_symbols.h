#pragma once

// The one list of the currency symbols the screens offer (the symbol boxes of cards, movements,
// invoices, production and instalments, the report criteria): every SIMGESI of the currency cards
// (dvz_brm) in their order (AUTO_DVZ_BRMNO), an empty symbol left out. Read from the store, so a
// card just added counts and no view's cursor moves.

#include <QStringList>

namespace db {
class Database;
}

namespace core {

class TData;

QStringList currencySymbols(const db::Database& database);
// The same on the open company; empty while the currency cards are closed (no company).
QStringList currencySymbols(TData& data);

} // namespace core
