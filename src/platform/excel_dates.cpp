/*
 * Converts between spreadsheet serials and Qt dates, and reads format codes letter by letter. A
 * serial splits into whole days, counted from a base date that depends on the date system, and a
 * fraction of 86400000 milliseconds. Writing a moment adds the two parts back together, in the
 * 1900 system only. The format functions share one difficulty, the letter "m", which means month
 * or minutes depending on its neighbours; both scanners settle it by the letter before and the
 * letters after.
 */
#include "platform/excel_dates.h"

#include <cmath>

namespace platform::excel {

std::optional<QDateTime> dateTimeFromSerial(double serial, bool date1904)
{
    // The finite test keeps NaN out of the integer cast below. The upper bound leaves room for
    // rounding: 2958465.999999 becomes 86399914 ms, still on the last day, so the carry below
    // cannot reach the year 10000.
    if (!std::isfinite(serial) || serial < 0 || serial > 2958465.999999)
        return std::nullopt;
    auto days = static_cast<qint64>(std::floor(serial));
    qint64 ms = std::llround((serial - static_cast<double>(days)) * 86400000.0);
    // A fraction just below 1 can round up to a whole day, which QTime cannot hold:
    // 45000.999999999 gives 86400000 ms and becomes day 45001 at 00:00.
    if (ms >= 86400000) {
        ++days;
        ms -= 86400000;
    }
    QDate date;
    // The two bases of the 1900 system meet around day 60: 59 from 31.12.1899 is 28.02.1900, and
    // 61 from 30.12.1899 is 01.03.1900. The 1904 system has no such gap and needs one base.
    if (date1904)
        date = QDate(1904, 1, 1).addDays(days);
    else if (days > 60)
        date = QDate(1899, 12, 30).addDays(days);
    else if (days == 60)
        date = QDate(1900, 2, 28);
    else
        date = QDate(1899, 12, 31).addDays(days);
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

std::optional<double> serialFromDateTime(const QDateTime& moment)
{
    if (!moment.isValid())
        return std::nullopt;
    const std::optional<double> day = serialFromDate(moment.date());
    // Date and time are taken separately, as the moment's own clock shows them, so no zone
    // conversion shifts the result: 02.01.1900 12:00 gives 2 + 0.5 = 2.5.
    return day ? std::optional<double>(*day + serialFromTime(moment.time())) : std::nullopt;
}

std::optional<double> serialFromDate(const QDate& date)
{
    // Serial 0 and the 1904 system are not produced; the smallest result is 1, for 01.01.1900.
    if (!date.isValid() || date < QDate(1900, 1, 1) || date > QDate(9999, 12, 31))
        return std::nullopt;
    // The days before 01.03.1900 count from 31.12.1899; from then on one more (the 29.02.1900).
    const qint64 days = date < QDate(1900, 3, 1) ? QDate(1899, 12, 31).daysTo(date) : QDate(1899, 12, 30).daysTo(date);
    return static_cast<double>(days);
}

double serialFromTime(const QTime& time)
{
    // 18:00 is 64800000 ms and gives 0.75. An invalid time counts as midnight.
    return time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0.0;
}

QString dateFormatCode(const QString& programFormat)
{
    QString code = programFormat;
    for (qsizetype i = 0; i < code.size(); ++i) {
        if (code[i] == u'"') { // quoted text stays
            const qsizetype close = code.indexOf(u'"', i + 1);
            if (close < 0)
                break;
            // Lands on the closing quote, which the loop then steps over; otherwise it would be
            // taken for the start of another quoted text. After an unclosed quote the rest stays
            // unchanged.
            i = close;
        } else if (code[i] == u'n' || code[i] == u'N') {
            code[i] = u'm';
        }
    }
    return code;
}

QString formatDateTime(const QDateTime& moment, const QString& code)
{
    QString out;
    const qsizetype n = code.size();
    // The last date or time letter written. Separators and quoted text leave it alone, so in
    // "hh:mm" the "m" still sees the "h" across the colon.
    QChar previous;
    for (qsizetype i = 0; i < n;) {
        const QChar l = code[i].toLower();
        // The length of a run of one letter, in either case, chooses the width: on the 5th, "d"
        // gives "5" and "dd" gives "05".
        qsizetype run = 1;
        while (i + run < n && code[i + run].toLower() == l)
            ++run;
        const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
        if (l == u'"') {
            const qsizetype close = code.indexOf(u'"', i + 1);
            out += code.mid(i + 1, (close < 0 ? n : close) - i - 1);
            i = close < 0 ? n : close + 1;
            continue;
        }
        if (l == u'y') {
            // One or two letters give the year's last two digits, three or more the whole year:
            // 2024 is "24" or "2024".
            out += run <= 2 ? two(moment.date().year() % 100) : QString::number(moment.date().year());
        } else if (l == u'd') {
            out += run == 1 ? QString::number(moment.date().day()) : two(moment.date().day());
        } else if (l == u'h') {
            out += run == 1 ? QString::number(moment.time().hour()) : two(moment.time().hour());
        } else if (l == u's') {
            out += run == 1 ? QString::number(moment.time().second()) : two(moment.time().second());
        } else if (l == u'm') {
            // In "dd.mm.yyyy hh:mm" the first "mm" meets "y" when looking ahead and is the month;
            // the second follows "h" and is minutes. In "mm:ss" the "s" ahead decides for minutes.
            bool minutes = previous == u'h';
            for (qsizetype j = i + run; !minutes && j < n; ++j) {
                const QChar lj = code[j].toLower();
                if (lj == u's')
                    minutes = true;
                else if (lj == u'y' || lj == u'd' || lj == u'h')
                    break;
            }
            const int v = minutes ? moment.time().minute() : moment.date().month();
            out += run == 1 ? QString::number(v) : two(v);
        } else {
            // Copied from the code itself, not from the lowered letter, so the original case is
            // kept.
            out += code.mid(i, run);
            i += run;
            continue;
        }
        previous = l;
        i += run;
    }
    return out;
}

FormatKind builtInFormatKind(int id)
{
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) || (id >= 50 && id <= 58))
        return FormatKind::Date;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 33) || (id >= 45 && id <= 47))
        return FormatKind::Time;
    if (id == 22)
        return FormatKind::DateTime;
    // Ids outside the ranges above, custom ones included, count as numbers here; a custom format
    // has to be judged by its code through formatCodeKind.
    return FormatKind::Number;
}

FormatKind formatCodeKind(const QString& code)
{
    // Only the first section (positive numbers) decides.
    bool hasDate = false;
    bool hasTime = false;
    QChar previous; // the last date or time letter seen (lower case)
    const qsizetype n = code.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = code[i];
        if (c == u';')
            break;
        if (c == u'"') {
            const qsizetype close = code.indexOf(u'"', i + 1);
            i = close < 0 ? n : close;
            continue;
        }
        // Each of these takes the next character as its operand, so the "d" in "\d" is not a day.
        if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
            continue;
        }
        if (c == u'[') {
            const qsizetype close = code.indexOf(u']', i + 1);
            const QString inner = code.mid(i + 1, (close < 0 ? n : close) - i - 1).toLower();
            // Elapsed time such as "[h]" or "[mm]" is one time letter repeated. "[magenta]" also
            // starts with "m" but fails the count. Keeping the letter in `previous` makes the "mm"
            // of "[h]:mm" minutes.
            if (!inner.isEmpty() && (inner[0] == u'h' || inner[0] == u'm' || inner[0] == u's')
                && inner.count(inner[0]) == inner.size()) {
                hasTime = true;
                previous = inner[0];
            }
            i = close < 0 ? n : close;
            continue;
        }
        // Tested before single letters, since the "M" in the marker would otherwise be read as a
        // month or minutes.
        if (code.mid(i, 5).compare(QStringLiteral("AM/PM"), Qt::CaseInsensitive) == 0) {
            hasTime = true;
            i += 4;
            continue;
        }
        if (code.mid(i, 3).compare(QStringLiteral("A/P"), Qt::CaseInsensitive) == 0) {
            hasTime = true;
            i += 2;
            continue;
        }
        const QChar l = c.toLower();
        if (l == u'y' || l == u'd') {
            hasDate = true;
            previous = l;
        } else if (l == u'h') {
            hasTime = true;
            previous = l;
        } else if (l == u's') {
            hasTime = true;
            previous = l;
        } else if (l == u'm') {
            // Minutes after hours or before seconds ("h:mm", "mm:ss"), a month otherwise.
            bool minutes = previous == u'h';
            // Stops at the section's end, so an "s" in a later section cannot turn a month into
            // minutes.
            for (qsizetype j = i + 1; !minutes && j < n && code[j] != u';'; ++j) {
                const QChar lj = code[j].toLower();
                if (lj == u's')
                    minutes = true;
                else if (lj == u'y' || lj == u'd' || lj == u'h')
                    break;
            }
            (minutes ? hasTime : hasDate) = true;
            previous = l;
            // Takes the rest of the run, so that "mmmm" is decided once; its later letters would
            // otherwise be judged anew.
            while (i + 1 < n && code[i + 1].toLower() == u'm')
                ++i;
        }
    }
    if (hasDate && hasTime)
        return FormatKind::DateTime;
    if (hasDate)
        return FormatKind::Date;
    if (hasTime)
        return FormatKind::Time;
    return FormatKind::Number;
}

} // namespace platform::excel
