#pragma once

// Fields the rules read or write on every post, looked up by name once and then taken from a slot
// of their own: F<"NAME">(view) instead of view.fieldByName("NAME").

#include <QLatin1String>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "db/dataset.h"
#include "db/field.h"

namespace stock {

// A field name written in the code, as a template argument: each name has its own slot.
template <std::size_t N> struct FieldName {
    char text[N];
    constexpr FieldName(const char (&name)[N]) { std::copy_n(name, N, text); }
};

// The field a name last found and the field list it was found in: taken again while the view
// still has that very list (db::DataSet::fieldsGeneration, never the same for two lists, so a view
// whose fields were defined again, or another view, is looked up afresh).
struct FieldSlot {
    std::uint64_t generation = 0; // no list has 0
    db::Field* field = nullptr;
    const db::DataSet* view = nullptr; // only to choose the slot a new list of the view takes
};

// Two slots a name: the rules read the same names on a movement and on its card by turns.
struct FieldSlots {
    FieldSlot slot[2];
    int next = 0; // the slot a third list takes
};

// The look-up by name when neither slot holds the view's list: found, kept in a slot and
// returned (nullptr when the view has no such field), or, ByName, thrown as fieldByName throws.
// Out of line: the rules have a few hundred call sites, each inlining only the two compares.
[[gnu::cold]] db::Field* slotFieldFound(FieldSlots& found, const db::DataSet& d, const char* name);
[[gnu::cold]] db::Field& slotFieldFoundByName(FieldSlots& found, const db::DataSet& d, const char* name);

// The field a slot holds for the view's list, nullptr when neither does (a slot holds only a
// field found).
inline db::Field* slotHeld(const FieldSlots& found, const db::DataSet& d)
{
    const std::uint64_t generation = d.fieldsGeneration();
    if (found.slot[0].generation == generation)
        return found.slot[0].field;
    if (found.slot[1].generation == generation)
        return found.slot[1].field;
    return nullptr;
}

// The view's field of that name, nullptr when it has none.
inline db::Field* slotField(FieldSlots& found, const db::DataSet& d, const char* name)
{
    if (db::Field* field = slotHeld(found, d))
        return field;
    return slotFieldFound(found, d, name);
}

// The same; throws db::Error when the view has none (as fieldByName).
inline db::Field& slotFieldByName(FieldSlots& found, const db::DataSet& d, const char* name)
{
    if (db::Field* field = slotHeld(found, d))
        return *field;
    return slotFieldFoundByName(found, d, name);
}

// The field of that name; throws db::Error when the view has none.
template <FieldName name> db::Field& F(const db::DataSet& d)
{
    static FieldSlots found;
    return slotFieldByName(found, d, name.text);
}

// The field of that name, nullptr when the view has none.
template <FieldName name> db::Field* findF(const db::DataSet& d)
{
    static FieldSlots found;
    return slotField(found, d, name.text);
}

} // namespace stock
