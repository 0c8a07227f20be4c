#pragma once

// Program-wide state shared by rules and screens: named Boolean flags (a program write is running,
// a run is in progress), mode words and hand-over values. Which screens are shown is not kept
// here: the screen base keeps that (ui/shown_screens.h). One object
// for the whole process, used from the user-interface thread only.
//
// Every flag and value is declared once, in the globals header of the area that owns it, with the
// two macros below, which spell the name once (the stored name is the identifier):
//   KV_FLAG(stok_excelden_aktariliyor);
//   KV_VALUE(QString, cari_arama_metni);
//   KV_VALUE(int, menu_yonlendirme_kodu);
// Another area that reads it includes that header (or brings the name in with a using-declaration);
// it never declares a second constant for it. A flag that must be cleared also when an exception
// passes is set through FlagGuard, a value through ValueGuard.

#include <QVariant>
#include <optional>
#include <string>
#include <string_view>
#include <cstdint>
#include <unordered_map>
#include <vector>

#define KV_FLAG(name)                                                                                                  \
    inline ::platform::FlagCell name##_cell_;                                                                          \
    inline constexpr ::platform::Flag name                                                                             \
    {                                                                                                                  \
#name, &name##_cell_                                                                                           \
    }
#define KV_VALUE(Type, name)                                                                                           \
    inline constexpr ::platform::Slot<Type> name                                                                       \
    {                                                                                                                  \
#name                                                                                                          \
    }

namespace platform {

// Where a flag constant keeps the entry of the state it was last asked in, with that state's
// epoch (AppState::flag): a flag asked again is then read without a look by name.
struct FlagCell {
    std::uint64_t epoch = 0; // no state has 0
    void* entry = nullptr;
};

// The name of a program-wide Boolean. Unset flags read false. A constant declared with KV_FLAG
// has a cell; a flag named at run time has none and is looked up by its name.
struct Flag {
    const char* name;
    FlagCell* cell = nullptr;
};

// The name of a program-wide value of type T (a mode word, a hand-over value, a result).
// Unset slots read T{}.
template <class T> struct Slot {
    const char* name;
};

class AppState {
public:
    AppState() : epoch_(newEpoch()) { }
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    bool flag(Flag f) const { return flagEntry(f).second; }
    void setFlag(Flag f, bool on) { flagEntry(f).second = on; }

    template <class T> T value(Slot<T> s) const
    {
        const QVariant* v = find(s.name);
        return v ? v->value<T>() : T{};
    }
    template <class T> void setValue(Slot<T> s, const T& v) { store(s.name, QVariant::fromValue(v)); }
    template <class T> bool hasValue(Slot<T> s) const { return find(s.name) != nullptr; }
    template <class T> void clearValue(Slot<T> s) { erase(s.name); }

    // Forgets every flag and value (start of a test, a new session).
    void clear();

    // The names of the flags that are on, sorted (diagnostics: a command that leaves one behind).
    std::vector<std::string> flagsOn() const;
    // Untyped access for guards and diagnostics.
    const QVariant* find(std::string_view name) const;
    void store(std::string_view name, QVariant v);
    void erase(std::string_view name);

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using Flags = std::unordered_map<std::string, bool, Hash, std::equal_to<>>;
    using Values = std::unordered_map<std::string, QVariant, Hash, std::equal_to<>>;
    Flags::value_type& flagEntry(Flag f) const
    {
        if (f.cell && f.cell->epoch == epoch_)
            return *static_cast<Flags::value_type*>(f.cell->entry);
        return flagEntrySlow(f);
    }
    Flags::value_type& flagEntrySlow(Flag f) const;
    Flags::value_type& flagEntry(std::string_view name) const;
    // A number no other state has had, given anew when the state forgets its flags (clear): the
    // entries kept in the flags' cells belong to this state while their epoch is this one.
    static std::uint64_t newEpoch() noexcept;
    std::uint64_t epoch_;
    Values::value_type* valueEntry(std::string_view name) const;

    mutable Flags flags_;
    mutable Values values_;
};

// The process-wide state.
AppState& appState();

// Whether a flag is on in the process-wide state (the one reader the areas share; an unqualified
// call with a flag finds it by its argument).
inline bool isSet(Flag f)
{
    return appState().flag(f);
}

// Sets a flag for the guard's lifetime and gives it back its previous value when the scope ends,
// also when an exception passes. With the usual unset (false) flag this is "set, then clear".
class FlagGuard {
public:
    explicit FlagGuard(Flag f, bool on = true, AppState& state = appState());
    ~FlagGuard();
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    AppState& state_;
    Flag flag_;
    bool previous_;
};

// Sets a value for the guard's lifetime and restores the previous one (or unsets it) at the end,
// also when an exception passes.
template <class T> class ValueGuard {
public:
    ValueGuard(Slot<T> s, const T& v, AppState& state = appState()) : state_(state), name_(s.name)
    {
        if (const QVariant* old = state_.find(name_))
            previous_ = *old;
        state_.store(name_, QVariant::fromValue(v));
    }
    ~ValueGuard()
    {
        if (previous_)
            state_.store(name_, *previous_);
        else
            state_.erase(name_);
    }
    ValueGuard(const ValueGuard&) = delete;
    ValueGuard& operator=(const ValueGuard&) = delete;

private:
    AppState& state_;
    const char* name_;
    std::optional<QVariant> previous_;
};

} // namespace platform
