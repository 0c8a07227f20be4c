#pragma once

// Fields the rules read or write on every post, looked up by name once and then taken from a slot
// of their own: F<"NAME">(view) instead of view.fieldByName("NAME").

#include <QLatin1String>
#include <QString>
#include <algorithm>
#include <cstddef>

#include "db/dataset.h"
#include "db/field.h"

namespace stock {

// A field name written in the code, as a template argument: each name has its own slot.
template <std::size_t N>
struct FieldName {
    char text[N];
    constexpr FieldName(const char (&name)[N]) { std::copy_n(name, N, text); }
};

// The field a name last found and where: taken again while the view still holds that very field
// at that place under that very name. The slot keeps a share of the field's name, so the text
// cannot be freed and its storage taken by another name: a view whose fields were defined again
// is looked up afresh.
struct FieldSlot {
    const db::DataSet* view = nullptr;
    int index = -1;
    db::Field* field = nullptr;
    QString name;

    bool holds(const db::DataSet& d) const
    {
        return view == &d && d.fieldAt(index) == field && field->name().constData() == name.constData();
    }
};

// Two slots a name: the rules read the same names on a movement and on its card by turns.
struct FieldSlots {
    FieldSlot slot[2];
    int next = 0;  // the slot a third view takes
};

// The view's field of that name, nullptr when it has none.
inline db::Field* slotField(FieldSlots& found, const db::DataSet& d, const char* name)
{
    for (const FieldSlot& s : found.slot)
        if (s.holds(d))
            return s.field;
    db::Field* field = d.findField(QLatin1String(name));
    if (!field)
        return nullptr;
    // The view's own slot when it has one (its fields were defined again), else the older one.
    int i = found.slot[0].view == &d ? 0 : found.slot[1].view == &d ? 1 : found.next;
    if (i == found.next)
        found.next ^= 1;
    found.slot[i] = {&d, field->index(), field, field->name()};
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
