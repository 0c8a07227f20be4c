#pragma once

// A view's field names as written (exact case), for the field look-up by name: open-addressed
// slots by a hash of the name, and a compact copy of the names in Latin-1, so that a name found
// by its text's address (text_slots.h) is checked against a few hot bytes rather than against the
// field objects spread over the heap. Made again when the view's field list changes (its
// generation). A name with a character beyond Latin-1 is only ever found by the look-ups that take
// it as a QString. Internal to db.

#include <QLatin1String>
#include <QString>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace db {

class Field;

namespace detail {

class FieldNameIndex {
public:
    // Made again from the fields when `generation` is not the one it was made for.
    void follow(const std::vector<std::unique_ptr<Field>>& fields, std::uint64_t generation);
    // Whether it was made for `generation`.
    bool follows(std::uint64_t generation) const { return generation == generation_; }

    // The index of the field named exactly so, else -1.
    int find(QLatin1String name) const;
    int find(const QString& name) const;

    // Whether the field at `index` is named exactly so (false for an index out of the list).
    bool names(int index, QLatin1String name) const;
    bool names(int index, const QString& name) const;
    // Whether the field at `index` has a name in ASCII that is exactly the `size` bytes at `name`:
    // inline, so that for a literal the size is a constant and the comparison a few loads.
    bool namesAscii(int index, const char* name, std::size_t size) const
    {
        if (std::size_t(index) >= entries_.size())
            return false;
        const Entry& e = entries_[std::size_t(index)];
        return e.ascii && std::size_t(e.size) == size && std::memcmp(latin1_.data() + e.offset, name, size) == 0;
    }

private:
    struct Entry {
        std::uint32_t offset : 31 = 0;
        std::uint32_t ascii : 1 = 0; // every character of the name is ASCII
        std::int32_t size = -1;      // -1: the name has a character beyond Latin-1
    };
    std::uint64_t generation_ = 0;
    std::vector<std::int16_t> slots_; // field indexes, -1 empty; a power of two, at most half full
    std::vector<Entry> entries_;      // per field
    std::vector<QString> wide_;       // names beyond Latin-1, by field (empty for the others)
    std::string latin1_;              // the names one after another
};

} // namespace detail
} // namespace db
