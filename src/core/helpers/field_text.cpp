/*
 * Turns texts into field values by the type of the field, and checks that a code fits its field.
 * Reading is kept apart from writing: readFieldText only says whether to set, clear or leave the
 * field, and setFieldFromText carries that out. A text that cannot be read raises FieldTextError,
 * naming the place, the field and the text.
 */
#include "core/helpers/field_text.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "db/field.h"
#include "db/field_format.h"

namespace core {

namespace {

// Being [[noreturn]], it ends the caller's path too, which is why the callers use the optional's
// value right after their test.
[[noreturn]] void unreadable(const db::Field& field, const QString& text, const QString& where)
{
    throw FieldTextError(
        QStringLiteral("%1 / %2: \"%3\" okunamadı.").arg(where, field.name().toLower(), text).toStdString());
}

} // namespace

FieldTextReading readFieldText(const db::Field& field, const std::optional<QString>& found, const QString& where)
{
    // No text at all is different from an empty one: the field is left as it is, while an empty
    // text clears most types.
    if (!found)
        return {};
    const QString& text = *found;
    const db::FieldType type = field.type();
    // Handled before the general test for empty text, because an empty logical leaves the field
    // alone instead of clearing it.
    if (type == db::FieldType::Logical) {
        if (text.isEmpty())
            return {};
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return {FieldTextReading::Set, true};
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return {FieldTextReading::Set, false};
        // Any other text must be a number, and every value except 0 means true.
        const std::optional<double> n = db::format::parseNumber(text);
        if (!n)
            unreadable(field, text, where);
        return {FieldTextReading::Set, *n != 0};
    }
    if (text.isEmpty())
        return {FieldTextReading::Clear, {}};
    switch (type) {
    case db::FieldType::Alpha:
    case db::FieldType::Memo: return {FieldTextReading::Set, text};
    case db::FieldType::Number:
    case db::FieldType::Money:
    case db::FieldType::Bcd: {
        const std::optional<double> n = db::format::parseNumber(text);
        if (!n)
            unreadable(field, text, where);
        return {FieldTextReading::Set, *n};
    }
    case db::FieldType::Short:
    case db::FieldType::Long:
    case db::FieldType::AutoInc: {
        const std::optional<double> n = db::format::parseNumber(text);
        // The round trip through qint64 refuses fractions: 3.5 becomes 3 and no longer matches,
        // while 3.0 passes.
        if (!n || *n != double(qint64(*n)))
            unreadable(field, text, where);
        return {FieldTextReading::Set, qint64(*n)};
    }
    case db::FieldType::Date: {
        const std::optional<QDate> d = db::format::parseDate(text);
        if (!d)
            unreadable(field, text, where);
        return {FieldTextReading::Set, *d};
    }
    case db::FieldType::Time: {
        const std::optional<QTime> t = db::format::parseTime(text);
        if (!t)
            unreadable(field, text, where);
        return {FieldTextReading::Set, *t};
    }
    case db::FieldType::Timestamp: {
        const std::optional<QDateTime> t = db::format::parseDateTime(text);
        if (!t)
            unreadable(field, text, where);
        return {FieldTextReading::Set, *t};
    }
    default: return {}; // pictures never travel
    }
}

void setFieldFromText(db::Field& field, const std::optional<QString>& text, const QString& where)
{
    // Reading comes first and may throw, so an unreadable text leaves the field's old value in
    // place.
    const FieldTextReading r = readFieldText(field, text, where);
    if (r.action == FieldTextReading::Clear)
        field.clear();
    else if (r.action == FieldTextReading::Set)
        field.setValue(r.value);
}

void requireCodeFits(const db::Field& field, const QString& code, const QString& where)
{
    // Only text fields with a declared size have a limit to check; others pass.
    if (field.type() != db::FieldType::Alpha || field.size() <= 0)
        return;
    // The length is measured on a copy without the characters that are stripped, so a code of 12
    // with 2 of them stripped fits a field of 10. The message still shows the code as it came.
    QString stored = code;
    db::format::removeStrippedCharacters(stored);
    if (stored.size() <= field.size())
        return;
    // The label is added only when it says more than the field name.
    const QString label = field.displayLabel().trimmed();
    const QString name = field.name().toLower();
    const QString fieldText = label.isEmpty() || label.compare(name, Qt::CaseInsensitive) == 0
        ? name
        : QStringLiteral("%1 (%2)").arg(name, label);
    // One arg call with all the texts fills the placeholders in a single pass, so a "%1" inside
    // the code is not replaced in turn.
    throw FieldTextError(QStringLiteral("%1: \"%3\" kodu %4 karakter; %2 alanı en çok %5 karakter alır. "
                                        "Kısaltılırsa başka bir kaydın koduyla karışacağından kayıt alınmadı.")
                             .arg(where, fieldText, code, QString::number(stored.size()),
                                  QString::number(field.size()))
                             .toStdString());
}

} // namespace core
