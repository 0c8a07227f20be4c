/*
 * Keeps the logged-in user's name and key in the application state and passes each name change to
 * the label hook. Setting, renaming and clearing all go through showName, so state and label
 * change together.
 */
#include "core/users/session.h"

#include "core/rights/rights.h"
#include "core/users/users_globals.h"

namespace core {

namespace {

std::function<void(const QString&)>& labelHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

void showName(const QString& name)
{
    platform::appState().setValue(kullanici_adi, name);
    if (labelHook())
        labelHook()(name);
}

} // namespace

void setLoggedInUser(const QString& name, qint64 key)
{
    // The key goes first, so a hook that reads it already finds the new user's.
    platform::appState().setValue(oturum_kullanici_no, key);
    showName(name);
}

void renameLoggedInUser(const QString& name)
{
    showName(name);
}

void clearLoggedInUser()
{
    platform::appState().setValue(oturum_kullanici_no, qint64(0));
    showName(QString());
}

void setUserLabelHook(std::function<void(const QString& name)> hook)
{
    labelHook() = std::move(hook);
}

} // namespace core
