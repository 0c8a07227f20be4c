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
        return view == &d && index < d.fieldCount() && &d.field(index) == field &&
               field->name().constData() == name.constData();
    }
};

// The view's field of that name, nullptr when it has none.
inline db::Field* slotField(FieldSlot& slot, const db::DataSet& d, const char* name)
{
    if (slot.holds(d))
        return slot.field;
    db::Field* field = d.findField(QLatin1String(name));
    if (field)
        slot = {&d, field->index(), field, field->name()};
    return field;
}

// The same; throws db::Error when the view has none (as fieldByName).
inline db::Field& slotFieldByName(FieldSlot& slot, const db::DataSet& d, const char* name)
{
    if (db::Field* field = slotField(slot, d, name))
        return *field;
    return d.fieldByName(QLatin1String(name));
}

// The field of that name; throws db::Error when the view has none.
template <FieldName name>
db::Field& F(const db::DataSet& d)
{
    static FieldSlot slot;
    return slotFieldByName(slot, d, name.text);
}

// The field of that name, nullptr when the view has none.
template <FieldName name>
db::Field* findF(const db::DataSet& d)
{
    static FieldSlot slot;
    return slotField(slot, d, name.text);
}

} // namespace stock
