#pragma once

// The one place where rules ask whether the logged-in user holds a right ("CH_E", "C_S", ...),
// and who that user is (for the ALPHA1/ALPHA2 stamps). Until the users and rights are loaded
// (login and rights switched off, or not yet built) every right is granted and the user name
// is empty. The rights loader installs its answer with setRightsCheck; tests use RightsScope.

#include <QString>
#include <functional>

#include "platform/app_state.h"

namespace core {

// The name of the logged-in user, written into the "added by" and "changed by" columns.
KV_VALUE(QString, kullanici_adi);

// True when the logged-in user holds `right`; granted when no rights check is installed.
bool hasRight(const QString& right);

// The user name stamped on rows ("" while nobody is logged in).
QString loggedInUserName();

// Installs the answer of hasRight (an empty function: every right granted).
void setRightsCheck(std::function<bool(const QString&)> check);

// Installs a rights check for its lifetime and restores the previous one after.
class RightsScope {
public:
    explicit RightsScope(std::function<bool(const QString&)> check);
    ~RightsScope();
    RightsScope(const RightsScope&) = delete;
    RightsScope& operator=(const RightsScope&) = delete;

private:
    std::function<bool(const QString&)> previous_;
};

} // namespace core
