/*
 * Finds a field's position in a list by its exact name without touching the field objects.
 * follow() copies the names into one Latin-1 string, sets those beyond Latin-1 aside as QStrings,
 * and fills a hash table of field indexes. find() hashes the wanted name, walks the slots from
 * there and has names() confirm each candidate. The answers are only as fresh as the last
 * follow(), so it must run again once the list's generation changes.
 */
#include "db/field_name_index.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "db/field.h"

namespace db::detail {

namespace {

// FNV-1a over the name's code units: a Latin-1 text and the same text in UTF-16 hash alike.
template <class Unit> std::uint32_t nameHash(const Unit* units, qsizetype size)
{
    std::uint32_t hash = 2166136261u;
    for (qsizetype i = 0; i < size; ++i) {
        hash ^= std::uint32_t(units[i]);
        hash *= 16777619u;
    }
    return hash;
}

std::uint32_t nameHash(QLatin1String name)
{
    return nameHash(reinterpret_cast<const unsigned char*>(name.data()), name.size());
}

std::uint32_t nameHash(const QString& name)
{
    return nameHash(reinterpret_cast<const char16_t*>(name.constData()), name.size());
}

bool isLatin1(const QString& name)
{
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x100; });
}

// The slots from the hash's own on, until the name's field or an empty slot.
template <class Names> int probe(const std::vector<std::int16_t>& table, std::uint32_t hash, Names names)
{
    if (table.empty())
        return -1;
    // The table size is a power of two, so the mask stands in for a modulo. The walk ends because
    // at least half the slots are empty.
    const std::size_t mask = table.size() - 1;
    for (std::size_t at = hash & mask; table[at] >= 0; at = (at + 1) & mask)
        if (names(table[at]))
            return table[at];
    return -1;
}

} // namespace

void FieldNameIndex::follow(const std::vector<std::unique_ptr<Field>>& fields, std::uint64_t generation)
{
    // A new index counts as made for generation 0, so a first list is taken in only under another
    // number.
    if (generation == generation_)
        return;
    generation_ = generation;
    slots_.clear();
    entries_.clear();
    wide_.clear();
    latin1_.clear();
    // A list too long for the slots' numbers gets none: every look then misses and scans.
    if (fields.empty() || fields.size() > 0x4000)
        return;
    entries_.resize(fields.size());
    wide_.resize(fields.size());
    // Five fields give bit_ceil(10) = 16 slots; one field gives the minimum of 8.
    slots_.assign(std::max<std::size_t>(8, std::bit_ceil(2 * fields.size())), std::int16_t(-1));
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const QString& name = fields[i]->name();
        if (isLatin1(name)) {
            const bool ascii = std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x80; });
            entries_[i] = {std::uint32_t(latin1_.size()), ascii, std::int32_t(name.size())};
            latin1_ += name.toLatin1().toStdString();
        } else {
            // The entry keeps size -1, which sends the QString names() to wide_ and can never
            // equal the size of a Latin-1 name.
            wide_[i] = name;
        }
        // Equal names each get a slot. The earlier field was placed first on the same walk, so
        // find() returns the lower index.
        std::size_t at = nameHash(name) & mask;
        while (slots_[at] >= 0)
            at = (at + 1) & mask;
        slots_[at] = std::int16_t(i);
    }
}

// A negative index becomes a huge size_t and fails the range test too.
bool FieldNameIndex::names(int index, QLatin1String name) const
{
    if (std::size_t(index) >= entries_.size())
        return false;
    const Entry& e = entries_[std::size_t(index)];
    return e.size == name.size() && std::memcmp(latin1_.data() + e.offset, name.data(), std::size_t(e.size)) == 0;
}

bool FieldNameIndex::names(int index, const QString& name) const
{
    if (std::size_t(index) >= entries_.size())
        return false;
    const Entry& e = entries_[std::size_t(index)];
    if (e.size < 0)
        return wide_[std::size_t(index)] == name;
    return QLatin1String(latin1_.data() + e.offset, e.size) == name;
}

int FieldNameIndex::find(QLatin1String name) const
{
    return probe(slots_, nameHash(name), [&](int index) { return names(index, name); });
}

int FieldNameIndex::find(const QString& name) const
{
    return probe(slots_, nameHash(name), [&](int index) { return names(index, name); });
}

} // namespace db::detail
