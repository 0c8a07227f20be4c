#pragma once

// What was last found for a name or statement text, remembered by the address of the caller's
// text. Rules name fields and statements with literals, whose text stays at one address for the
// life of the program: a post's rules read some forty fields of one view and run a dozen
// statements, a record check reads two or three fields of each of a million rows, always by the
// same literals. An address alone proves nothing (a text built at run time may later stand where
// another stood), so the caller checks every entry found against the text before it uses it, and
// a look that finds nothing here goes the ordinary way (by the text) and remembers its answer.
//
// Pairs of slots chosen by the address (the newer text first): two texts whose addresses choose
// the same pair do not push each other out at every call. The one form of this cache in db: the
// views' field look-up and the connection's statement texts use it. Internal to db.

#include <QtGlobal>
#include <array>
#include <bit>
#include <cstddef>

namespace db::detail {

template <class Value, std::size_t Pairs = 64> class TextSlots {
    static_assert(Pairs >= 2 && std::has_single_bit(Pairs), "a power of two of pairs");

public:
    // The value remembered for the text at `address` that `holds(value)` accepts, else nullptr.
    template <class Holds> const Value* find(const void* address, Holds holds) const
    {
        const Slot* pair = &slots_[pairOf(address)];
        for (int i = 0; i < 2; ++i)
            if (pair[i].address == address && holds(pair[i].value))
                return &pair[i].value;
        return nullptr;
    }

    void remember(const void* address, const Value& value)
    {
        Slot* pair = &slots_[pairOf(address)];
        if (pair[1].address == address) {
            pair[1].value = value;
            return;
        }
        if (pair[0].address != address)
            pair[1] = pair[0];
        pair[0] = {address, value};
    }

    void clear() { slots_.fill({}); }

private:
    struct Slot {
        const void* address = nullptr;
        Value value{};
    };

    static std::size_t pairOf(const void* address)
    {
        // Fibonacci hashing: the top bits of the product choose the pair.
        constexpr int bits = std::countr_zero(Pairs);
        const quint64 product = quint64(reinterpret_cast<quintptr>(address)) * 0x9E3779B97F4A7C15ULL;
        return 2 * std::size_t(product >> (64 - bits));
    }

    std::array<Slot, 2 * Pairs> slots_{};
};

} // namespace db::detail
