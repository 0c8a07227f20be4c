#include "platform/app_state.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

namespace platform {

std::size_t AppState::slotOf(const char* name) noexcept
{
    const auto address = reinterpret_cast<std::uintptr_t>(name);
    return (address ^ (address >> 6) ^ (address >> 12)) & 63;
}

// A flag asked for the first time gets its entry (off), so that every later read is found in a slot.
AppState::Flags::value_type& AppState::flagEntry(const char* name) const
{
    FlagSlot& slot = flagSlots_[slotOf(name)];
    // The same address with the same text (a name's storage could be reused for another text),
    // compared up to the end of the shorter in one pass.
    if (slot.name == name && std::strncmp(name, slot.entry->first.c_str(), slot.entry->first.size() + 1) == 0)
        return *slot.entry;
    auto& entry = *flags_.try_emplace(std::string(name), false).first;
    slot = {name, &entry};
    return entry;
}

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
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// A value by a constant's text (its slot is tried first) or by any other name (constant null).
AppState::Values::value_type* AppState::valueEntry(const char* constant, std::string_view name) const
{
    ValueSlot* slot = constant ? &valueSlots_[slotOf(constant)] : nullptr;
    if (slot && slot->name == constant && slot->entry->first == name)
        return slot->entry;
    const auto it = values_.find(name);
    if (it == values_.end())
        return nullptr;
    if (slot)
        *slot = {constant, &*it};
    return &*it;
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
    flagSlots_.fill({});
    valueSlots_.fill({});
}

const QVariant* AppState::find(std::string_view name) const
{
    const Values::value_type* entry = valueEntry(nullptr, name);
    return entry ? &entry->second : nullptr;
}

const QVariant* AppState::find(const char* name) const
{
    const Values::value_type* entry = valueEntry(name, name);
    return entry ? &entry->second : nullptr;
}

void AppState::store(std::string_view name, QVariant v)
{
    if (Values::value_type* entry = valueEntry(nullptr, name))
        entry->second = std::move(v);
    else
        values_.emplace(std::string(name), std::move(v));
}

void AppState::store(const char* name, QVariant v)
{
    if (Values::value_type* entry = valueEntry(name, name))
        entry->second = std::move(v);
    else
        values_.emplace(std::string(name), std::move(v));
}

void AppState::erase(std::string_view name)
{
    const auto it = values_.find(name);
    if (it == values_.end())
        return;
    for (ValueSlot& slot : valueSlots_)
        if (slot.entry == &*it)
            slot = {};
    values_.erase(it);
}

AppState& appState()
{
    static AppState state;
    return state;
}

FlagGuard::FlagGuard(Flag f, bool on, AppState& state) : state_(state), flag_(f), previous_(state.flag(f))
{
    state_.setFlag(flag_, on);
}

FlagGuard::~FlagGuard()
{
    state_.setFlag(flag_, previous_);
}

} // namespace platform
