/*
 * Turns the written forms of filter literals into one fixed form each: a double, a bool or ISO
 * text. Dates and times go through a pattern and then through QDate or QTime, so a well-shaped but
 * impossible value is refused too. Text that does not fit gives nullopt, which leaves the wording
 * of the error to the caller.
 */
#include "db/filter_literals.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace db::filterliterals {

std::optional<double> parseNumber(const QString& text)
{
    static const QRegularExpression plainForm(QStringLiteral("^\\s*[+-]?([0-9]+([.,][0-9]*)?|[.,][0-9]+)\\s*$"));
    // Turkish grouping: points between groups of three and a decimal comma ("1.234.567,5").
    static const QRegularExpression groupedForm(QStringLiteral("^\\s*[+-]?[0-9]{1,3}(\\.[0-9]{3})+,[0-9]*\\s*$"));
    QString plain = text.trimmed();
    // The grouped form is tested first because only there are points separators: "1.234,5" loses
    // its point and becomes 1234.5, while "1.234" has no comma, takes the plain form and stays
    // 1.234.
    if (groupedForm.match(text).hasMatch())
        plain.remove(QLatin1Char('.'));
    else if (!plainForm.match(text).hasMatch())
        return std::nullopt;
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    // The patterns limit the characters, not the size: a number beyond the range of a double fails
    // here.
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<bool> parseBoolean(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

namespace {

std::optional<QDate> readDate(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{4})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // QDate takes year, month, day, the reverse of the written order. 31.02.2024 matches the
    // pattern but is no valid date.
    const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QTime> readTime(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // Seconds left out count as 0, so 9:05 becomes 09:05:00. 24:00 matches the pattern but is no
    // valid QTime.
    const int seconds = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const QTime time(m.captured(1).toInt(), m.captured(2).toInt(), seconds);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

} // namespace

std::optional<QString> parseDate(const QString& text)
{
    const std::optional<QDate> date = readDate(text.trimmed());
    if (!date)
        return std::nullopt;
    return date->toString(QStringLiteral("yyyy-MM-dd"));
}

std::optional<QString> parseTime(const QString& text)
{
    const std::optional<QTime> time = readTime(text.trimmed());
    if (!time)
        return std::nullopt;
    return time->toString(QStringLiteral("HH:mm:ss"));
}

std::optional<QString> parseTimestamp(const QString& text)
{
    const QString t = text.trimmed();
    // The first space splits date from time; a date alone means midnight, and text after the space
    // must be a time.
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    const std::optional<QDate> date = readDate(blank < 0 ? t : t.left(blank));
    if (!date)
        return std::nullopt;
    QTime time(0, 0, 0);
    if (blank >= 0) {
        const std::optional<QTime> read = readTime(t.mid(blank + 1).trimmed());
        if (!read)
            return std::nullopt;
        time = *read;
    }
    return date->toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') + time.toString(QStringLiteral("HH:mm:ss"));
}

int characterCount(const QString& text)
{
    // A character outside the basic plane is two QChars but counts once here.
    return int(text.toUcs4().size());
}

} // namespace db::filterliterals
