#pragma once

// Whether the record screens (stock, account, instalment cards and their movements) show who made
// and who last changed a record.

namespace core {

class TData;

// The panel "Kaydı Ekleyen / Kaydı Düzenleyen" shows when g_ayar's LOGICAL2 and
// ACILISTA_SIFRELEMEAKTIF are on and the logged-in user is the administrator.
bool userStampsShown(TData& data);

} // namespace core
