#pragma once

// The rules of the program-wide settings row `g_ayar` (data root) and of the company's program
// options `prg_ayar`, and the administrator password kept in `g_ayar`.
//
// Passwords are never stored in clear: the post of `g_ayar` replaces a typed administrator password
// by its salted hash (platform::hashPassword), keeps in `PWDTEKRAR` the same hash (the repetition is
// a check of the screen only) and stores the recovery answer, lower-cased, as a hash as well. A row
// left in clear by an older data folder is hashed at its first successful check. Login at start
// cannot be switched on while the administrator password is empty.

#include <QString>
#include <functional>

namespace db {
class Table;
}

namespace core {

void installProgramSettingsRules(db::Table& g_ayar);
void installProgramOptionsRules(db::Table& prg_ayar);

// The screens that edit `g_ayar` say, while they show, how a refusal of its post points the user at
// the field. Empty: nothing.
void setProgramSettingsRefusalFocus(std::function<void(const QString& field)> focus);

// What the users and rights part does after every post of `g_ayar` (relock the menus while the
// password screen shows, reposition the logged-in user, load the rights again). Empty: nothing.
void setProgramSettingsAfterPost(std::function<void(db::Table& g_ayar)> afterPost);

// The administrator password check: an empty stored password accepts only an empty entry; a stored
// hash is verified in constant time; a clear text left by an older folder is compared in constant
// time and, when it matches, replaced by its hash (the row is posted).
bool verifyAdministratorPassword(db::Table& g_ayar, const QString& candidate);

// The recovery answer check (the answer is compared lower-cased), with the same upgrade of a clear
// text.
bool verifyRecoveryAnswer(db::Table& g_ayar, const QString& answer);

} // namespace core
