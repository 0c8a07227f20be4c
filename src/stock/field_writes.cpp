#include "stock/rules.h"

#include <QString>
#include <QVariant>
#include <cmath>

#include "db/field.h"

namespace stock {

namespace {

bool hasHandler(const db::Field& f)
{
    return f.onChange || f.onValidate;
}

} // namespace

void setNumberUnlessHeld(db::Field& f, double value)
{
    if (!hasHandler(f) && f.holdsNumber(value))
        return;
    f.setAsFloat(value);
}

void setUnlessHeld(db::Field& f, const QVariant& value)
{
    if (hasHandler(f)) {
        f.setValue(value);
        return;
    }
    const QVariant wanted = f.normalized(value);
    const QVariant held = f.value();
    if (held.typeId() == wanted.typeId() && held == wanted)
        return;
    f.setValue(wanted);
}

void setTextUnlessHeld(db::Field& f, const QString& text)
{
    // A text the field keeps as it comes is compared with the held text in place.
    if (!hasHandler(f) && f.keepsTextAsIs(text)) {
        if (!f.holdsText(text))
            f.setAsString(text);
        return;
    }
    // A blank text is no value in every field type: a field that holds none already keeps it.
    if (!hasHandler(f) && text.isEmpty() && f.isNull())
        return;
    setUnlessHeld(f, QVariant(text));
}

} // namespace stock
