#pragma once

// The checks of the login prompt and the login log row.
//
// "Yönetici" logs in with the administrator password of `g_ayar` (an empty stored password accepts
// only an empty entry). Any other name must be a user of `kllnc` (exact, case-sensitive match,
// which also makes that user the current record of `kullanici`); its password is verified
// against the stored salted hash in constant time. A password left in clear by an older data
// folder is accepted once and replaced by its hash at once.

#include <QString>

namespace core {

class TData;

// SharedName: more than one user has the name (a data root made before names were unique); none of
// them can log in until the administrator gives each a name of its own.
enum class LoginResult { Accepted, UnknownUser, WrongPassword, SharedName };

struct LoginOutcome {
    LoginResult result = LoginResult::UnknownUser;
    qint64 userKey = 0; // AUTO_KLLNCNO of the user; 0 for the administrator
};

LoginOutcome checkLogin(TData& data, const QString& name, const QString& password);

// Appends the login row to `kontrol` (opened for it and closed again when it was closed): for a
// user its names, key, codes and registration date, for the administrator ADI "Yönetici"; the
// date and time of now.
void writeLoginRow(TData& data, qint64 userKey);

} // namespace core
