/*
 * Holds one replaceable function that answers questions about rights.
 */
#include "core/rights/rights.h"

namespace core {

namespace {
std::function<bool(const QString&)>& installedCheck()
{
    static std::function<bool(const QString&)> check;
    return check;
}
} // namespace

bool hasRight(const QString& right)
{
    const auto& check = installedCheck();
    // The empty case must be tested first, as calling an empty std::function throws
    // std::bad_function_call.
    return !check || check(right);
}

QString loggedInUserName()
{
    return platform::appState().value(kullanici_adi);
}

void setRightsCheck(std::function<bool(const QString&)> check)
{
    installedCheck() = std::move(check);
}

// The old check is saved before the body replaces it; nested scopes must end in reverse order.
RightsScope::RightsScope(std::function<bool(const QString&)> check) : previous_(installedCheck())
{
    installedCheck() = std::move(check);
}

RightsScope::~RightsScope()
{
    installedCheck() = std::move(previous_);
}

} // namespace core
