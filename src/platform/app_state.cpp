/*
 * Keeps named flags and values in two hash maps and lets a flag's cell remember the address of its
 * map entry, so repeated reads skip the lookup. That address counts only while the cell's epoch
 * equals the state's. It relies on flags being erased only in clear() and on unordered_map keeping
 * element addresses through a rehash.
 */
#include "platform/app_state.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace platform {

// A flag asked for the first time gets its entry (off); a constant's cell then keeps it.
AppState::Flags::value_type& AppState::flagEntry(std::string_view name) const
{
    const auto it = flags_.find(name);
    if (it != flags_.end())
        return *it;
    return *flags_.emplace(std::string(name), false).first;
}

// Reached when the flag has no cell or its cell holds another epoch; the cell then follows the
// state asked last.
AppState::Flags::value_type& AppState::flagEntrySlow(Flag f) const
{
    Flags::value_type& entry = flagEntry(f.name);
    if (f.cell)
        *f.cell = {epoch_, &entry};
    return entry;
}

std::uint64_t AppState::newEpoch() noexcept
{
    static std::atomic<std::uint64_t> last{0};
    // The first epoch is 1, so an unfilled cell's 0 never matches.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Unlike a flag, a missing value gets no entry, which lets hasValue tell unset from stored.
AppState::Values::value_type* AppState::valueEntry(std::string_view name) const
{
    const auto it = values_.find(name);
    return it == values_.end() ? nullptr : &*it;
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
    epoch_ = newEpoch(); // the cells' entries were erased with the flags
}

const QVariant* AppState::find(std::string_view name) const
{
    const Values::value_type* entry = valueEntry(name);
    return entry ? &entry->second : nullptr;
}

void AppState::store(std::string_view name, QVariant v)
{
    if (Values::value_type* entry = valueEntry(name))
        entry->second = std::move(v);
    else
        values_.emplace(std::string(name), std::move(v));
}

void AppState::erase(std::string_view name)
{
    const auto it = values_.find(name);
    if (it == values_.end())
        return;
    values_.erase(it);
}

AppState& appState()
{
    static AppState state;
    return state;
}

// The previous value is read before the body sets the flag, so nested guards unwind in turn.
FlagGuard::FlagGuard(Flag f, bool on, AppState& state) : state_(state), flag_(f), previous_(state.flag(f))
{
    state_.setFlag(flag_, on);
}

FlagGuard::~FlagGuard()
{
    state_.setFlag(flag_, previous_);
}

} // namespace platform
