#pragma once

// The rules of the users `Data.kullanici` (kllnc), their rights `Data2.yetki` (s_lst) and the action
// log `Data2.yetki_log` (c_islem).
//
// - Passwords leave the row only as salted hashes: a typed PAROLA is compared with PAROLATEKRAR
//   (case-sensitive) while the user screen shows, then both hold the same hash.
// - "Yönetici" is refused as first name and user name, and a user name already used by another
//   user (exact, case-sensitive) is refused, on every post: either would make a login ambiguous.
//   The other required-field checks run while the user screen shows.
// - After a post or delete every user has a rights row (the defaults of a new row), a pending rights
//   edit is posted and, with at least one user, the rights system and the user-activity display of
//   `g_ayar` are switched on (its post reloads the rights).
// - Deleting asks first and takes the user's rights rows with it.
// - Renaming the logged-in user keeps the login.
// Every post is on disk when it returns, so the old "flush after post" has nothing left to do.

#include <QString>
#include <functional>

namespace core {

class TData;
class TData2;

void installUserRules(TData& data, TData2& data2);

// What the user screen does for the rules while it shows. Empty members: nothing.
struct UserScreenHooks {
    std::function<void(const QString& field)> focus; // show "&Genel Bilgisi", focus the field ("" none)
    std::function<void()> showPhoto;                 // draw the photo of the current record
};
void setUserScreenHooks(UserScreenHooks hooks);

inline const QString kReservedNameMessage = QStringLiteral(
    "\"Yönetici\" Kullanıcı Adı Sistem Tarafından Kullanılıyor!\rLütfen Başka Bir Kullanıcı Adı Giriniz.");
inline const QString kDuplicateNameMessage = QStringLiteral(
    "Bu Kullanıcı Adı Başka Bir Kullanıcı Tarafından Kullanılıyor!\rLütfen Başka Bir Kullanıcı Adı Giriniz.");

} // namespace core
