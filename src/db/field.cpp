/*
 * Converts between the typed calls of a field and the one value its dataset keeps for it. Reads
 * take the value from current(), which prefers a value under validation, then the dataset's stored
 * one, then a copy, and convert it according to type_. Writes bring the input to the storage form
 * first and then hand it to the dataset's writeField, so a refused value throws before the dataset
 * is asked to change. The field holds no record data itself: type_, size_ and the display texts
 * steer both directions, and bindColumn replaces the type and width.
 */
#include "db/field.h"

#include <cmath>
#include <limits>

#include "db/dataset.h"
#include "db/errors.h"
#include "db/field_format.h"
#include "db/schema_sql.h"
#include "db/turkish.h"
#include "db/variant_number.h"

namespace db {

namespace {

// The usual writes keep their value as it came: a number within the limit to a number field
// (NaN and infinities compare false), a clean text that fits to a text field.
bool keptAsNumber(FieldType type, double value)
{
    // Integer field types are left out: a double meant for them still needs the rounding and range
    // check of normalized().
    return (type == FieldType::Number || type == FieldType::Money || type == FieldType::Bcd)
        && std::fabs(value) < format::kNumberLimit;
}

bool keptAsText(FieldType type, int size, const QString& text)
{
    // Empty text is excluded because normalized() turns it into no value. A width of zero or less
    // means no limit, and a memo ignores its width. The scan for stripped characters comes last,
    // so it runs just for text that passed the cheaper tests.
    return (type == FieldType::Alpha || type == FieldType::Memo) && !text.isEmpty()
        && (type == FieldType::Memo || size <= 0 || text.size() <= size) && !format::hasStrippedCharacters(text);
}

// Times are stored to the second (HH:mm:ss); the buffer holds what the row will hold.
QTime wholeSeconds(const QTime& time)
{
    // Drops the milliseconds: 09:30:15.750 becomes 09:30:15.
    return QTime(time.hour(), time.minute(), time.second());
}

// A date or a time read from a field: the field's own type as stored, a timestamp's part, text
// parsed (unreadable text gives an invalid value); no value for any other field type.
template <typename T>
std::optional<T> temporalPart(const QVariant& v, FieldType type, FieldType ownType, T (QDateTime::*part)() const,
                              std::optional<T> (*parse)(const QString&, bool*))
{
    if (type == ownType)
        return v.value<T>();
    if (type == FieldType::Timestamp)
        return (v.toDateTime().*part)();
    if (type == FieldType::Alpha || type == FieldType::Memo)
        return parse(v.toString(), nullptr).value_or(T());
    // No value makes the caller fail with an error, unlike an invalid T, which it returns. A Date
    // field asked for its time ends here, although asDateTime reads the same field as midnight.
    return std::nullopt;
}

} // namespace

using detail::isFloatType;
using detail::isIntegerType;
using detail::isTextType;

// A definition without a type counts as Alpha until bindColumn gives the column's type.
Field::Field(DataSet& dataSet, int index, const FieldDef& def)
    : dataSet_(&dataSet), index_(index), def_(def), type_(def.type.value_or(FieldType::Alpha)), size_(def.size)
{
    splitDisplayValues();
}

void Field::bindColumn(FieldType type, int size, int column)
{
    // def_ keeps what was defined, so its type and size may differ from these afterwards; the
    // conversions go by type_ and size_.
    type_ = type;
    size_ = size;
    column_ = column;
}

bool Field::isTextual() const
{
    return isTextType(type_);
}

bool Field::isNumeric() const
{
    return isFloatType(type_) || isIntegerType(type_);
}

void Field::setDisplayFormat(const QString& format)
{
    def_.displayFormat = format;
}

void Field::setEditFormat(const QString& format)
{
    def_.editFormat = format;
}

void Field::setDisplayValues(const QString& values)
{
    def_.displayValues = values;
    // The two texts are kept apart from def_, so they must be split again whenever the list
    // changes.
    splitDisplayValues();
}

void Field::splitDisplayValues()
{
    // "Evet;Hayır" gives "Evet" for true and "Hayır" for false. A list without a semicolon leaves
    // the false text empty, so false is then shown as nothing.
    trueText_ =
        def_.displayValues.isEmpty() ? QStringLiteral("True") : def_.displayValues.section(QLatin1Char(';'), 0, 0);
    falseText_ =
        def_.displayValues.isEmpty() ? QStringLiteral("False") : def_.displayValues.section(QLatin1Char(';'), 1, 1);
}

bool Field::isReadOnly() const
{
    // An AutoInc or Lookup field stays read-only whatever readOnly_ says.
    return readOnly_ || type_ == FieldType::AutoInc || def_.kind == FieldKind::Lookup;
}

// ---------------------------------------------------------------------------------------------
// Reading

QVariant Field::value() const
{
    // While validating_ is set it stands in front of the record, so code that reads the field then
    // sees the value being checked. current() keeps the same order for the typed reads.
    if (validating_)
        return validating_->toVariant();
    return dataSet_->readField(*this);
}

const detail::Value& Field::readCopy(std::optional<detail::Value>& copy) const
{
    // The value is built in the caller's optional so that the returned reference outlives this
    // call. Callers therefore declare their copy before calling current() and use the reference no
    // longer than that copy lives.
    return copy.emplace(dataSet_->readField(*this));
}

bool Field::isNull() const
{
    std::optional<detail::Value> copy;
    return current(copy).isNull();
}

bool Field::holdsText(const QString& text) const
{
    std::optional<detail::Value> copy;
    const QString* held = current(copy).text();
    return held && *held == text;
}

bool Field::holdsNumber(double value) const
{
    std::optional<detail::Value> copy;
    const double* held = current(copy).number();
    // Comparing signs tells 0.0 from -0.0, which == takes as equal. A held NaN matches nothing,
    // not even another NaN.
    return held && *held == value && std::signbit(*held) == std::signbit(value);
}

bool Field::keepsTextAsIs(const QString& text) const
{
    return keptAsText(type_, size_, text);
}

QVariant Field::oldValue() const
{
    return dataSet_->readOldField(*this);
}

QString Field::textOf(const QVariant& v) const
{
    const bool textual = type_ == FieldType::Alpha || type_ == FieldType::Memo;
    // A string in a text field is taken directly from the variant, with no conversion.
    if (textual && v.typeId() == QMetaType::QString)
        return *static_cast<const QString*>(v.constData());
    if (v.isNull())
        return {};
    switch (type_) {
    case FieldType::Alpha:
    case FieldType::Memo: return v.toString();
    case FieldType::Number:
    case FieldType::Money:
    // An integer given for one of these types is formatted through a double as well, so 5 and 5.0
    // give the same text.
    case FieldType::Bcd: return format::formatGeneral(v.toDouble());
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc: return QString::number(v.toLongLong());
    case FieldType::Logical: return v.toBool() ? trueText() : falseText();
    case FieldType::Date: return format::dateText(v.toDate());
    case FieldType::Time: return format::timeText(v.toTime());
    case FieldType::Timestamp: return format::dateTimeText(v.toDateTime());
    case FieldType::Graphic:
    // Latin-1 maps each byte to one character, so no byte is dropped or merged as it could be in
    // decoding UTF-8.
    case FieldType::Binary: return QString::fromLatin1(v.toByteArray());
    }
    return v.toString();
}

QString Field::displayTextOf(const QVariant& v) const
{
    if (v.isNull())
        return {};
    // Numeric fields, integers included, are formatted as doubles here; the switch below is then
    // left to dates and times.
    if (isNumeric() && !def_.displayFormat.isEmpty())
        return format::formatFloat(def_.displayFormat, v.toDouble());
    if (!def_.displayFormat.isEmpty()) {
        switch (type_) {
        case FieldType::Date: return format::formatDateTime(def_.displayFormat, QDateTime(v.toDate(), QTime(0, 0)));
        case FieldType::Time:
            // A time alone needs some day to make a QDateTime; this is the same fixed day that
            // asDateTime uses.
            return format::formatDateTime(def_.displayFormat, QDateTime(QDate(1899, 12, 30), v.toTime()));
        case FieldType::Timestamp: return format::formatDateTime(def_.displayFormat, v.toDateTime());
        // Text, Logical and binary fields ignore a display format and get their usual text.
        default: break;
        }
    }
    return textOf(v);
}

// textOf for a value as the dataset keeps it: the usual text, number, Boolean and date read in
// place.
QString Field::textOfValue(const detail::Value& v) const
{
    const bool textual = type_ == FieldType::Alpha || type_ == FieldType::Memo;
    if (const QString* text = v.text(); text && textual)
        return *text;
    if (v.isNull())
        return {};
    // Both the held form and the field's type must fit. A double found in an integer field goes on
    // to textOf, which prints it as a whole number.
    if (const double* number = v.number(); number && isFloatType(type_))
        return format::formatGeneral(*number);
    if (const bool* boolean = v.boolean(); boolean && type_ == FieldType::Logical)
        return *boolean ? trueText() : falseText();
    if (const QVariant* other = v.other(); other && type_ == FieldType::Date && other->typeId() == QMetaType::QDate)
        return format::dateText(*static_cast<const QDate*>(other->constData()));
    // Whatever has no short way above is copied into a variant; the result must match what textOf
    // gives for the same value.
    return textOf(v.toVariant());
}

QString Field::asString() const
{
    std::optional<detail::Value> copy;
    return textOfValue(current(copy));
}

QString Field::displayText() const
{
    std::optional<detail::Value> copy;
    const detail::Value& v = current(copy);
    if (v.isNull())
        return {};
    // Without a display format the text is the usual one, read in place.
    if (def_.displayFormat.isEmpty())
        return textOfValue(v);
    return displayTextOf(v.toVariant());
}

QString Field::editText() const
{
    std::optional<detail::Value> copy;
    const QVariant v = current(copy).toVariant();
    if (v.isNull())
        return {};
    if (isNumeric()) {
        // A number is edited in its edit format, else in its display format, else in the plain
        // text. Other types skip both formats: a date shown through a display format is still
        // edited as textOf writes it.
        const QString& fmt = def_.editFormat.isEmpty() ? def_.displayFormat : def_.editFormat;
        if (!fmt.isEmpty())
            return format::formatFloat(fmt, v.toDouble());
    }
    return textOf(v);
}

double Field::asFloat() const
{
    std::optional<detail::Value> copy;
    const detail::Value& held = current(copy);
    // What a number field keeps, read in place (the rules read numbers on every post).
    if (detail::holdsNumberInPlace(held))
        return detail::numberIn(held);
    // No value reads as 0, which the caller can't tell from a stored zero without isNull().
    if (held.isNull())
        return 0.0;
    const QVariant v = held.toVariant();
    switch (type_) {
    case FieldType::Alpha:
    case FieldType::Memo: {
        const auto number = format::parseNumber(v.toString());
        // Unreadable text throws here, whereas asDate and asTime answer it with an invalid value.
        if (!number)
            refuse(v.toString(), RefusedAs::Number);
        return *number;
    }
    case FieldType::Logical: return v.toBool() ? 1.0 : 0.0;
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::Timestamp:
    case FieldType::Graphic:
    // fail() doesn't return, so these cases can't run on into the default.
    case FieldType::Binary: dataSet_->fail(QStringLiteral("Field '%1' cannot be read as a number").arg(name()));
    default:
        // A number field keeps a double; anything else is converted.
        return v.toDouble();
    }
}

qint64 Field::asInteger() const
{
    std::optional<detail::Value> copy;
    const detail::Value& held = current(copy);
    if (held.isNull())
        return 0;
    // The field type is checked too, because fields of other types have their own rules below,
    // such as a Logical field giving 1 or 0.
    if (const qint64* whole = held.whole(); whole && isIntegerType(type_))
        return *whole;
    const QVariant v = held.toVariant();
    if (isIntegerType(type_))
        return v.toLongLong();
    if (type_ == FieldType::Logical)
        return v.toBool() ? 1 : 0;
    // Goes through asFloat, and so shares its errors for dates, bytes and unreadable text. In the
    // default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return qint64(std::nearbyint(asFloat()));
}

bool Field::asBoolean() const
{
    std::optional<detail::Value> copy;
    const detail::Value& held = current(copy);
    if (const bool* boolean = held.boolean())
        return *boolean;
    if (held.isNull())
        return false;
    const QVariant v = held.toVariant();
    if (type_ == FieldType::Logical)
        return v.toBool();
    if (isNumeric())
        return v.toDouble() != 0.0;
    if (isTextual()) {
        // Text is read with the same words that are accepted when writing. Blank text yields an
        // empty variant and so false; a word that isn't recognised throws a ValueError.
        const QVariant converted = normalizedBoolean(v.toString());
        return converted.toBool();
    }
    dataSet_->fail(QStringLiteral("Field '%1' cannot be read as a Boolean").arg(name()));
}

QDate Field::asDate() const
{
    std::optional<detail::Value> copy;
    const QVariant v = current(copy).toVariant();
    if (v.isNull())
        return {};
    // An empty optional means the field type has no date in it; an invalid date from unreadable
    // text is returned as it is.
    if (const auto date = temporalPart(v, type_, FieldType::Date, &QDateTime::date, &format::parseDate))
        return *date;
    dataSet_->fail(QStringLiteral("Field '%1' cannot be read as a date").arg(name()));
}

QTime Field::asTime() const
{
    std::optional<detail::Value> copy;
    const QVariant v = current(copy).toVariant();
    if (v.isNull())
        return {};
    if (const auto time = temporalPart(v, type_, FieldType::Time, &QDateTime::time, &format::parseTime))
        return *time;
    dataSet_->fail(QStringLiteral("Field '%1' cannot be read as a time").arg(name()));
}

QDateTime Field::asDateTime() const
{
    std::optional<detail::Value> copy;
    const QVariant v = current(copy).toVariant();
    if (v.isNull())
        return {};
    switch (type_) {
    case FieldType::Timestamp: return v.toDateTime();
    case FieldType::Date: return QDateTime(v.toDate(), QTime(0, 0));
    case FieldType::Time: return QDateTime(QDate(1899, 12, 30), v.toTime());
    case FieldType::Alpha:
    // Unreadable text gives an invalid QDateTime, not an error.
    case FieldType::Memo: return format::parseDateTime(v.toString()).value_or(QDateTime());
    default: dataSet_->fail(QStringLiteral("Field '%1' cannot be read as a date and time").arg(name()));
    }
}

QByteArray Field::asBytes() const
{
    std::optional<detail::Value> copy;
    const QVariant v = current(copy).toVariant();
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    // Fields that hold no byte array give the UTF-8 form of their text, so a number field yields
    // its digits as characters and not its binary value.
    return asString().toUtf8();
}

// ---------------------------------------------------------------------------------------------
// Conversion to the storage form

void Field::refuse(const QString& text, RefusedAs what) const
{
    // Callers count on this never returning: several cases and functions end on it without a
    // return or break. The error carries the display label as its caption, which messageWith can
    // later replace.
    throw ValueError(name(), displayLabel(), text, what);
}

QVariant Field::normalizedBoolean(const QString& input) const
{
    const QString text = input.trimmed();
    // Blank text empties the field and is not taken as false.
    if (text.isEmpty())
        return {};
    // Both sides are folded, so case makes no difference. With "Evet;Hayır", typing "h" gives
    // false and "ev" gives true.
    const QString folded = turkish::fold(text);
    const QString f = falseText();
    const QString t = trueText();
    // As the old datasets did: a leading part of the display text is enough.
    if (!f.isEmpty() && turkish::fold(f).startsWith(folded))
        return false;
    if (!t.isEmpty() && turkish::fold(t).startsWith(folded))
        return true;
    // These words work whatever the display texts are, but must be complete: with "Evet;Hayır",
    // "true" and "1" are taken while "tr" is refused.
    if (folded == QLatin1String("TRUE") || folded == QLatin1String("1"))
        return true;
    if (folded == QLatin1String("FALSE") || folded == QLatin1String("0"))
        return false;
    refuse(text, RefusedAs::Choice);
}

QVariant Field::normalized(const QVariant& v) const
{
    // No value needs no check by type, so clear() works for each of them.
    if (v.isNull())
        return {};
    const int typeId = v.typeId();
    const bool isString = typeId == QMetaType::QString;
    // The number a value stands for, no value for blank text; refuses anything that is not a
    // number (with wholeOnly, a whole number) within the limit.
    const auto numberOf = [&](bool wholeOnly) -> std::optional<double> {
        const RefusedAs notANumber = wholeOnly ? RefusedAs::WholeNumber : RefusedAs::Number;
        if (isString) {
            const QString text = v.toString();
            const format::NumberReading reading = format::readNumber(text);
            switch (reading.kind) {
            case format::NumberText::Blank: return std::nullopt;
            // refuse() throws, so a malformed text doesn't run on into the next case.
            case format::NumberText::Malformed: refuse(text, notANumber);
            case format::NumberText::TooLarge: refuse(text, RefusedAs::TooLarge);
            case format::NumberText::Number: break;
            }
            // Text with a fraction is refused for an integer field: "2,5" reads as 2.5, whose
            // floor is 2.
            if (wholeOnly && reading.value != std::floor(reading.value))
                refuse(text, notANumber);
            return reading.value;
        }
        if (typeId == QMetaType::Bool)
            return v.toBool() ? 1.0 : 0.0;
        bool ok = detail::holdsNumberInPlace(v);
        const double number = ok ? detail::numberIn(v) : v.toDouble(&ok);
        if (!ok)
            refuse(v.toString(), notANumber);
        // NaN is no number at all (a value reckoned from nothing, 0/0), not one beyond the limit.
        if (std::isnan(number))
            refuse(format::formatGeneral(number), notANumber);
        if (!format::fitsNumberLimit(number))
            refuse(format::formatGeneral(number), RefusedAs::TooLarge);
        return number;
    };
    // A date, time or timestamp written as text: blank text is no value.
    const auto parsedText = [&](auto parse, RefusedAs what) -> QVariant {
        bool blank = false;
        const auto parsed = parse(v.toString(), &blank);
        // Asked before the result, so that blank text clears the field instead of being refused as
        // unreadable.
        if (blank)
            return {};
        if (!parsed)
            refuse(v.toString(), what);
        return *parsed;
    };
    if (typeId == QMetaType::Double && keptAsNumber(type_, *static_cast<const double*>(v.constData())))
        return v;
    if (isString && keptAsText(type_, size_, *static_cast<const QString*>(v.constData())))
        return v;
    switch (type_) {
    case FieldType::Alpha:
    case FieldType::Memo: {
        QString text;
        // Numbers, dates and times get the same text that textOf gives them, so a value copied
        // from a typed field into a text field reads alike in both.
        if (typeId == QMetaType::Double || typeId == QMetaType::Float)
            text = format::formatGeneral(v.toDouble());
        else if (typeId == QMetaType::QDate)
            text = format::dateText(v.toDate());
        else if (typeId == QMetaType::QTime)
            text = format::timeText(v.toTime());
        else if (typeId == QMetaType::QDateTime)
            text = format::dateTimeText(v.toDateTime());
        else if (typeId == QMetaType::Bool)
            text = v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        else
            text = v.toString();
        // Must come before the width test, so that characters which won't be stored don't count
        // against the width.
        format::removeStrippedCharacters(text);
        if (type_ == FieldType::Alpha && size_ > 0 && text.size() > size_) {
            // With a width of 3, "ABCD" is cut to "ABC", or refused when the field is set to
            // refuse longer text. Memo fields and widths of zero or less take any length.
            if (refusesLongerText_)
                throw ValueError(name(), displayLabel(), text, RefusedAs::TooLong, size_);
            text.truncate(size_);
        }
        // Empty text and no value are stored alike, also when stripping left nothing.
        if (text.isEmpty())
            return {};
        return text;
    }
    case FieldType::Number:
    case FieldType::Money:
    case FieldType::Bcd: {
        const auto number = numberOf(false);
        if (!number)
            return {};
        return *number;
    }
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc: {
        const auto whole = numberOf(true);
        if (!whole)
            return {};
        // A double with a fraction is rounded, halves to even in the default mode.
        const double number = std::nearbyint(*whole);
        const double low = type_ == FieldType::Short ? -32768.0 : double(std::numeric_limits<qint32>::min());
        const double high = type_ == FieldType::Short ? 32767.0 : double(std::numeric_limits<qint32>::max());
        // Long is held to 32 bits although the value is stored as a 64-bit integer: 40000 is
        // refused for Short and taken for Long. AutoInc is exempt from this range and is bounded
        // just by the number limit in numberOf.
        if (type_ != FieldType::AutoInc && (number < low || number > high))
            throw ValueError(name(),
                             QStringLiteral("\"%1\" alanına yazılan %2 izin verilen aralığın dışında: "
                                            "%3 ile %4 arasında olmalıdır.")
                                 .arg(displayLabel().trimmed(), QString::number(qint64(number)),
                                      QString::number(qint64(low)), QString::number(qint64(high))));
        return qint64(number);
    }
    case FieldType::Logical:
        if (isString)
            return normalizedBoolean(v.toString());
        if (typeId == QMetaType::Bool)
            return v.toBool();
        // Other values go by their number: zero is false and anything else true.
        return v.toDouble() != 0.0;
    case FieldType::Date:
        // An invalid date is stored as no value; the time and timestamp cases below treat theirs
        // the same way.
        if (typeId == QMetaType::QDate)
            return v.toDate().isValid() ? QVariant(v.toDate()) : QVariant();
        // A timestamp given to a date field loses its time of day.
        if (typeId == QMetaType::QDateTime)
            return v.toDateTime().isValid() ? QVariant(v.toDateTime().date()) : QVariant();
        if (isString)
            return parsedText(&format::parseDate, RefusedAs::Date);
        // What is neither date, timestamp nor text is refused, so a plain number isn't taken as a
        // count of days.
        refuse(v.toString(), RefusedAs::Date);
    case FieldType::Time:
        if (typeId == QMetaType::QTime)
            return v.toTime().isValid() ? QVariant(wholeSeconds(v.toTime())) : QVariant();
        if (typeId == QMetaType::QDateTime)
            return v.toDateTime().isValid() ? QVariant(wholeSeconds(v.toDateTime().time())) : QVariant();
        if (isString)
            return parsedText(&format::parseTime, RefusedAs::Time);
        refuse(v.toString(), RefusedAs::Time);
    case FieldType::Timestamp:
        // Rebuilt from its date and time to drop the milliseconds. The new QDateTime is in local
        // time, so a UTC or offset mark on the input isn't carried over; the clock reading stays
        // as it was.
        if (typeId == QMetaType::QDateTime)
            return v.toDateTime().isValid()
                ? QVariant(QDateTime(v.toDateTime().date(), wholeSeconds(v.toDateTime().time())))
                : QVariant();
        if (typeId == QMetaType::QDate)
            return v.toDate().isValid() ? QVariant(QDateTime(v.toDate(), QTime(0, 0))) : QVariant();
        if (isString)
            return parsedText(&format::parseDateTime, RefusedAs::DateTime);
        refuse(v.toString(), RefusedAs::DateTime);
    case FieldType::Graphic:
    case FieldType::Binary: {
        // Anything but a byte array is stored as the UTF-8 bytes of its text, and an empty result
        // as no value.
        const QByteArray bytes = typeId == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
        if (bytes.isEmpty())
            return {};
        return bytes;
    }
    }
    return v;
}

detail::Value Field::normalizedValue(const QVariant& v) const
{
    const int typeId = v.typeId();
    // A number field takes a double, a 64- or a 32-bit integer as the double it stands for (a key
    // a master gives its detail is a whole number).
    if ((typeId == QMetaType::Double || typeId == QMetaType::LongLong || typeId == QMetaType::Int) && !v.isNull()) {
        // The integer 7 given to a Number field is kept as 7.0. For an integer field, or a number
        // at or beyond the limit, keptAsNumber says no and normalized() below converts or refuses
        // it.
        const double number = detail::numberIn(v);
        if (keptAsNumber(type_, number))
            return detail::Value(number);
    } else if (typeId == QMetaType::QString && !v.isNull()) {
        const QString& text = *static_cast<const QString*>(v.constData());
        // Text that must be cut, stripped or parsed fails this test and takes the full way.
        if (keptAsText(type_, size_, text))
            return detail::Value(text);
    }
    return detail::Value(normalized(v));
}

// ---------------------------------------------------------------------------------------------
// Assigning

void Field::setValue(const QVariant& v)
{
    // The conversion finishes before writeField is entered, so a ValueError leaves the dataset's
    // value untouched.
    dataSet_->writeField(*this, normalizedValue(v));
}

// The usual writes go to the dataset as they come, without a normalised copy.
void Field::setAsString(const QString& text)
{
    if (keptAsText(type_, size_, text))
        dataSet_->writeField(*this, detail::Value(text));
    else
        setValue(QVariant(text));
}

void Field::setAsFloat(double value)
{
    // NaN and numbers beyond the limit take the other branch, where normalized() refuses them for
    // a number field.
    if (keptAsNumber(type_, value))
        dataSet_->writeField(*this, detail::Value(value));
    else
        setValue(QVariant(value));
}

void Field::setAsInteger(qint64 value)
{
    // No short way here, as integer fields need their range check; normalizedValue already handles
    // whole numbers for number fields quickly.
    setValue(QVariant(value));
}

void Field::setAsBoolean(bool value)
{
    if (type_ == FieldType::Logical)
        dataSet_->writeField(*this, detail::Value(value));
    else
        setValue(QVariant(value));
}

void Field::setAsDate(const QDate& date)
{
    // A valid date to a date field is stored as it is (what normalized() would give).
    if (type_ == FieldType::Date && date.isValid())
        dataSet_->writeField(*this, detail::Value(QVariant(date)));
    else
        setValue(date.isValid() ? QVariant(date) : QVariant());
}

void Field::setAsTime(const QTime& time)
{
    // A valid time to a time field is stored to the second (what normalized() would give).
    if (type_ == FieldType::Time && time.isValid())
        dataSet_->writeField(*this, detail::Value(QVariant(wholeSeconds(time))));
    else
        setValue(time.isValid() ? QVariant(time) : QVariant());
}

void Field::setAsDateTime(const QDateTime& dateTime)
{
    // A timestamp always passes through normalized(), which cuts it to whole seconds; an invalid
    // one clears the field.
    setValue(dateTime.isValid() ? QVariant(dateTime) : QVariant());
}

void Field::clear()
{
    // Clearing is an ordinary write of no value and reaches the dataset through writeField like
    // the other setters.
    setValue(QVariant());
}

} // namespace db
