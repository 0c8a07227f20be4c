/*
 * Turns the criteria of a screen into two results built side by side: a clause text and the typed
 * terms or whole filters that run. The single-value criteria skip a missing value and otherwise go
 * through add(), which extends both lists together. text() joins the clauses and filter() combines
 * the terms with the stored filters; both only read the state. The combo functions at the end turn
 * a word into the optional Boolean that boolean() takes.
 */
#include "ui/criteria_builder.h"

#include <QComboBox>

#include "db/turkish.h"

namespace ui {

using Op = db::FilterTerm::Op;

namespace {

// Every operator but GreaterOrEqual reads "<=", so only the two bound operators may be passed.
QString opText(Op op)
{
    return op == Op::GreaterOrEqual ? QStringLiteral(">=") : QStringLiteral("<=");
}

QString numberText(double value)
{
    return QString::number(value, 'g', 15); // the clause text only; the value itself is bound
}

// A masked edit's text is empty when only its separators are left ("  .  .    ", or ".." as a
// masked line edit gives it without its blanks).
bool onlySeparators(const QString& text, const QString& emptyMask)
{
    // With the date mask, ".." gives true, while "01.  .    " stops at "0" and gives false.
    for (const QChar c : text)
        if (c != QLatin1Char(' ') && !emptyMask.contains(c))
            return false;
    return true;
}

} // namespace

void CriteriaBuilder::add(const QString& clause, db::FilterTerm term)
{
    clauses_ << clause;
    terms_.push_back(std::move(term));
}

void CriteriaBuilder::exact(const QString& field, const QString& text)
{
    // Only a truly empty text is skipped; blanks count as a value here, unlike in bound().
    if (text.isEmpty())
        return;
    add(field + QStringLiteral("='") + text + QLatin1Char('\''), {field, Op::Equal, text});
}

void CriteriaBuilder::prefix(const QString& field, const QString& text)
{
    if (text.isEmpty())
        return;
    // The star belongs to the text alone: "ab" shows as 'ab*', but the term carries "ab" with
    // BeginsWith.
    add(field + QStringLiteral("='") + text + QStringLiteral("*'"), {field, Op::BeginsWith, text});
}

void CriteriaBuilder::bound(const QString& field, Op op, const QString& text, const QString& emptyMask)
{
    // An empty `emptyMask` turns the separator test off, so ".." passed through from() counts as a
    // value.
    if (text.trimmed().isEmpty() || (!emptyMask.isEmpty() && onlySeparators(text, emptyMask)))
        return;
    // The clause keeps the text as typed and the term takes it trimmed: " 5" shows as ' 5' and
    // runs as "5".
    add(field + opText(op) + QLatin1Char('\'') + text + QLatin1Char('\''), {field, op, text.trimmed()});
}

void CriteriaBuilder::from(const QString& field, const QString& text)
{
    bound(field, Op::GreaterOrEqual, text, {});
}

void CriteriaBuilder::to(const QString& field, const QString& text)
{
    bound(field, Op::LessOrEqual, text, {});
}

void CriteriaBuilder::dateFrom(const QString& field, const QString& text)
{
    bound(field, Op::GreaterOrEqual, text, kEmptyDateMask);
}

void CriteriaBuilder::dateTo(const QString& field, const QString& text)
{
    bound(field, Op::LessOrEqual, text, kEmptyDateMask);
}

void CriteriaBuilder::timeFrom(const QString& field, const QString& text)
{
    bound(field, Op::GreaterOrEqual, text, kEmptyTimeMask);
}

void CriteriaBuilder::timeTo(const QString& field, const QString& text)
{
    bound(field, Op::LessOrEqual, text, kEmptyTimeMask);
}

void CriteriaBuilder::amountFrom(const QString& field, std::optional<double> value)
{
    // The test is for presence, not for zero: an amount of 0 still adds FIELD>='0'.
    if (value)
        add(field + QStringLiteral(">='") + numberText(*value) + QLatin1Char('\''),
            {field, Op::GreaterOrEqual, *value});
}

void CriteriaBuilder::amountTo(const QString& field, std::optional<double> value)
{
    if (value)
        add(field + QStringLiteral("<='") + numberText(*value) + QLatin1Char('\''), {field, Op::LessOrEqual, *value});
}

void CriteriaBuilder::range(const QString& field, const QString& fromText, const QString& toText)
{
    from(field, fromText);
    to(field, toText);
}

void CriteriaBuilder::dateRange(const QString& field, const QString& fromText, const QString& toText)
{
    dateFrom(field, fromText);
    dateTo(field, toText);
}

void CriteriaBuilder::timeRange(const QString& field, const QString& fromText, const QString& toText)
{
    timeFrom(field, fromText);
    timeTo(field, toText);
}

void CriteriaBuilder::amountRange(const QString& field, std::optional<double> from, std::optional<double> to)
{
    amountFrom(field, from);
    amountTo(field, to);
}

void CriteriaBuilder::boolean(const QString& field, std::optional<bool> value)
{
    // false is a criterion of its own and adds FIELD=False; only nullopt leaves the field open.
    if (value)
        add(field + QLatin1Char('=') + (*value ? QStringLiteral("True") : QStringLiteral("False")),
            {field, Op::Equal, *value});
}

void CriteriaBuilder::fixed(const QString& text, std::vector<db::FilterTerm> terms)
{
    // One clause may stand for several terms, and nothing compares the two, so the caller must
    // keep text and terms in step.
    clauses_ << text;
    for (db::FilterTerm& t : terms)
        terms_.push_back(std::move(t));
}

QString CriteriaBuilder::text() const
{
    return clauses_.join(QStringLiteral(" AND "));
}

void CriteriaBuilder::condition(const db::Filter& filter)
{
    if (filter.isEmpty())
        return;
    // The parentheses hold an OR together once text() joins the clauses: A AND (B OR C), not A AND
    // B OR C.
    clauses_ << QLatin1Char('(') + filter.text() + QLatin1Char(')');
    conditions_.push_back(filter);
}

void CriteriaBuilder::checkedCondition(const db::Filter& filter)
{
    // clauses_ stays untouched, so neither text() nor tooLong() counts this filter.
    if (!filter.isEmpty())
        checked_.push_back(filter);
}

db::Filter CriteriaBuilder::filter() const
{
    if (conditions_.empty() && checked_.empty())
        return db::Filter::allOf(terms_);
    // The plain terms go in as one part, so they and each stored filter must all hold.
    std::vector<db::Filter> parts{db::Filter::allOf(terms_)};
    parts.insert(parts.end(), conditions_.begin(), conditions_.end());
    parts.insert(parts.end(), checked_.begin(), checked_.end());
    return db::Filter::conjunction(parts);
}

std::optional<bool> comboWord(const QString& text, const QString& trueWord, const QString& falseWord)
{
    const QString upper = db::turkish::upper(text);
    // The empty test keeps an empty text from matching a word that is itself empty.
    if (!text.isEmpty() && upper == db::turkish::upper(trueWord))
        return true;
    if (!text.isEmpty() && upper == db::turkish::upper(falseWord))
        return false;
    return std::nullopt;
}

std::optional<bool> comboWord(QComboBox* combo, const QString& trueWord, const QString& falseWord)
{
    const std::optional<bool> word = comboWord(combo->currentText(), trueWord, falseWord);
    if (!word && !combo->currentText().isEmpty()) {
        // Selection and edit text are both reset, so the combo does not go on showing a word that
        // adds no criterion.
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
    }
    return word;
}

std::optional<bool> shownComboWord(QComboBox* combo, const QString& trueWord, const QString& falseWord)
{
    const std::optional<bool> word = comboWord(combo, trueWord, falseWord);
    // An unknown text was already cleared by comboWord(), so only a matched word is rewritten.
    if (word)
        combo->setEditText(*word ? trueWord : falseWord);
    return word;
}

} // namespace ui
