#pragma once

// Who is logged in: the user name (core::kullanici_adi, also the main form's user label) and the
// user's key (oturum_kullanici_no; 0 for the administrator).

#include <QString>
#include <functional>

namespace core {

// Sets the logged-in user; the label hook (the main form's user label) follows.
void setLoggedInUser(const QString& name, qint64 key);
// Renames the logged-in user (the key stays).
void renameLoggedInUser(const QString& name);
// Nobody logged in.
void clearLoggedInUser();

// What shows the user name on the main form. Empty: nothing.
void setUserLabelHook(std::function<void(const QString& name)> hook);

} // namespace core
