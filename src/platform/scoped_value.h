#pragma once

// Sets a variable for the guard's lifetime and gives it back its previous value when the scope
// ends, also when an exception passes: the way a caller fills a context struct a rule reads for
// the work the caller runs (and nested callers leave the outer value in place).

#include <utility>

namespace platform {

template <class T> class ScopedValue {
public:
    ScopedValue(T& target, T value) : target_(target), previous_(std::exchange(target, std::move(value))) { }
    ~ScopedValue() { target_ = std::move(previous_); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& target_;
    T previous_;
};

} // namespace platform
