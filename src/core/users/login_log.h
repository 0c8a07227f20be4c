#pragma once

// The rules of the login log list (kontrol): who may delete its rows and the deletion of exactly
// the listed rows.

#include <QString>

namespace db {
class Table;
}

namespace core {

// Who may empty the login log: the administrator ("Yönetici") logged in.
enum class LogDeleteRight { Granted, NeedsAdministratorCheck, Refused };
// Granted for the administrator, refused for any other logged-in user; with nobody logged in (login
// at start off) the administrator's password is to be asked first.
LogDeleteRight loginLogDeleteRight(const QString& loggedInName);

inline const QString kLoginLogDeleteRefused =
    QStringLiteral("Kullanıcı Kontrol Kayıtlarını Silme İşlemi İçin Yetkilendirilmemişsiniz.");

// Deletes every row the view lists (its filter as it stands), in one transaction; returns how many.
int deleteListedLogRows(db::Table& view);

} // namespace core
