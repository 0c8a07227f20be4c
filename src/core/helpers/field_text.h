#pragma once

// A field set from the text of a transfer file's element, as the Turkish settings write values:
// "True"/"False" (any case) or a number (0 false) for Booleans, Turkish numbers (decimal comma),
// dd.mm.yyyy dates, hh:mm:ss times, text as it is. An element that is absent leaves the field as
// it is; an empty one empties it, except a Boolean, which an empty text leaves as it is.

#include <QString>
#include <QVariant>
#include <optional>
#include <stdexcept>

namespace db {
class Field;
}

namespace core {

// A text that the field's type cannot read; what() names the field and the text.
class FieldTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FieldTextReading {
    enum Action { Keep, Clear, Set } action = Keep;
    QVariant value;
};

// What the text does to the field (nothing is assigned); throws FieldTextError naming `where`.
FieldTextReading readFieldText(const db::Field& field, const std::optional<QString>& text, const QString& where);
// Assigns it.
void setFieldFromText(db::Field& field, const std::optional<QString>& text, const QString& where);

// A code from outside by which a record is found (an account's, a card's, a movement's or an
// invoice's code): one longer than its text field would be cut to the field's width when stored
// or compared, and then stand for whichever record holds the cut code. Such a code is refused:
// throws FieldTextError naming `where` (the record and element it came from), the code, the field
// and its width. A code that fits, and a field of no fixed width, pass.
void requireCodeFits(const db::Field& field, const QString& code, const QString& where);

} // namespace core
