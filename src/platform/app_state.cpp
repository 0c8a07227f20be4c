#include "platform/app_state.h"

#include <algorithm>

namespace platform {

bool AppState::flag(Flag f) const
{
    const auto it = flags_.find(std::string_view(f.name));
    return it != flags_.end() && it->second;
}

void AppState::setFlag(Flag f, bool on)
{
    const auto it = flags_.find(std::string_view(f.name));
    if (it != flags_.end())
        it->second = on;
    else if (on)
        flags_.emplace(f.name, true);
}

std::vector<std::string> AppState::flagsOn() const
{
    std::vector<std::string> on;
    for (const auto& [name, set] : flags_)
        if (set)
            on.push_back(name);
    std::sort(on.begin(), on.end());
    return on;
}

void AppState::clear()
{
    flags_.clear();
    values_.clear();
}

const QVariant* AppState::find(std::string_view name) const
{
    const auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

void AppState::store(std::string_view name, QVariant v)
{
    const auto it = values_.find(name);
    if (it != values_.end())
        it->second = std::move(v);
    else
        values_.emplace(std::string(name), std::move(v));
}

void AppState::erase(std::string_view name)
{
    const auto it = values_.find(name);
    if (it != values_.end())
        values_.erase(it);
}

AppState& appState()
{
    static AppState state;
    return state;
}

FlagGuard::FlagGuard(Flag f, bool on, AppState& state)
    : state_(state), flag_(f), previous_(state.flag(f))
{
    state_.setFlag(flag_, on);
}

FlagGuard::~FlagGuard()
{
    state_.setFlag(flag_, previous_);
}

} // namespace platform
