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
template <std::size_t N>
struct FieldName {
    char text[N];
    constexpr FieldName(const char (&name)[N]) { std::copy_n(name, N, text); }
};

// The field a name last found and the field list it was found in: taken again while the view
// still has that very list (db::DataSet::fieldsGeneration, never the same for two lists, so a view
// whose fields were defined again, or another view, is looked up afresh).
struct FieldSlot {
    std::uint64_t generation = 0;  // no list has 0
    db::Field* field = nullptr;
    const db::DataSet* view = nullptr;  // only to choose the slot a new list of the view takes
};

// Two slots a name: the rules read the same names on a movement and on its card by turns.
struct FieldSlots {
    FieldSlot slot[2];
    int next = 0;  // the slot a third list takes
};

// The view's field of that name, nullptr when it has none.
inline db::Field* slotField(FieldSlots& found, const db::DataSet& d, const char* name)
{
    const std::uint64_t generation = d.fieldsGeneration();
    if (found.slot[0].generation == generation)
        return found.slot[0].field;
    if (found.slot[1].generation == generation)
        return found.slot[1].field;
    db::Field* field = d.findField(QLatin1String(name));
    if (!field)
        return nullptr;
    // The view's own slot when it has one (its fields were defined again), else the older one.
    int i = found.slot[0].view == &d ? 0 : found.slot[1].view == &d ? 1 : found.next;
    if (i == found.next)
        found.next ^= 1;
    found.slot[i] = {generation, field, &d};
    return field;
}

// The same; throws db::Error when the view has none (as fieldByName).
inline db::Field& slotFieldByName(FieldSlots& found, const db::DataSet& d, const char* name)
{
    if (db::Field* field = slotField(found, d, name))
        return *field;
    return d.fieldByName(QLatin1String(name));
}

// The field of that name; throws db::Error when the view has none.
template <FieldName name>
db::Field& F(const db::DataSet& d)
{
    static FieldSlots found;
    return slotFieldByName(found, d, name.text);
}

// The field of that name, nullptr when the view has none.
template <FieldName name>
db::Field* findF(const db::DataSet& d)
{
    static FieldSlots found;
    return slotField(found, d, name.text);
}

} // namespace stock
