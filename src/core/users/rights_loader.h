#pragma once

// The rights loader (menu_yetki_kontrolu_atamasi) and the defaults of a new rights row.
//
// The loader reads the rights row of the logged-in user by the user's key (never by where the
// users table happens to stand); a user without a rights row gets the defaults of a new row, never
// every right. With the rights system off, for the administrator and while nobody is logged in
// every right is granted. The result lives in the application state (yetkisiz_haklar) and answers
// core::hasRight through the check the loader installs.

#include <QString>

namespace db {
class Table;
}

namespace core {

class TData;

// Whether a new rights row has the field set (every add, edit and delete right of the stock, stock
// movement, account, balance, account movement, invoice, invoice line, currency, rate, instalment
// and instalment row areas, and the see-menu rights S_G, C_G, K_G, F_G, D_G, T_G, U_G, AYAR_G).
bool newRightsRowDefault(const QString& field);
// Writes the defaults into the current (new) row of a rights view.
void setNewRightsRowDefaults(db::Table& yetki);

// Loads the right flags of the logged-in user into the application state and installs the check
// (the main form's menu_yetki_kontrolu_atamasi, core/forms/main_form_lock.h, runs it and then
// disables the top menus whose see-right is off).
void loadRightsOfLoggedInUser(TData& data);

// Installs the answer of core::hasRight from the loaded flags (the loader does it too).
void installRightsCheck();

} // namespace core
