#pragma once

// Filter expressions of the views: the syntax the screens build (=, <>, <, >, <=, >=, AND, OR, NOT,
// parentheses, quoted text with a trailing * for begins-with, True/False quoted or not, null,
// dates dd.mm.yyyy, times, numbers), parsed into a tree and turned into an SQL condition with bound
// values. User text never becomes SQL text.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "db/schema.h"

namespace db {

class FilterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the filter needs to know of a field named in the expression.
struct FilterColumn {
    QString sqlName; // the column as it stands in SQL, already quoted ("ISL_TRH")
    FieldType type = FieldType::Alpha;
};
// Answers for a field name as written in the expression (names are matched without regard to case
// by the resolver); nullopt for an unknown field.
using FilterColumnResolver = std::function<std::optional<FilterColumn>(const QString& fieldName)>;

// One comparison of a filter given as data (a report's criterion): the field, the comparison and the
// value. The value is never read as filter syntax: a quote, '*', '%' or '_' in it is data.
//   QString (text, or a date/time/number as the filters write them: "31.01.2024", "09:00:00"),
//   double or int (a number), bool (True/False), an invalid QVariant (null: the field is blank).
struct FilterTerm {
    enum class Op { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, BeginsWith };
    QString field;
    Op op = Op::Equal;
    QVariant value;
};

// A search for texts in the row's text fields (Filter::textSearch), tested inside SQLite. The row's
// text is its fields' texts (a blank field as the empty text) joined by `separator`, read once for
// each entry of `readings` and folded the Turkish way (turkish::fold); the distinct readings are
// joined by the folded separator, in the order given. It holds when one of `anyOf` occurs in that
// text as it is (the caller gives them in the folded form; '%', '_', '*' and '?' are data).
struct TextSearch {
    // How a small letter i of the fields is read before the fold: as the fold reads it ('İ'), or as
    // 'I'. The two readings differ exactly when the text holds a small i.
    enum class SmallI { Dotted, Dotless };
    QStringList fields;
    QString separator;
    std::vector<SmallI> readings{SmallI::Dotted};
    QStringList anyOf; // none: every row
};

struct SqlCondition {
    QString sql;        // with '?' placeholders; "1" for an empty filter
    QVariantList binds; // in placeholder order, typed for the column (text, double, int, ISO date text)
};

// One term of a filter's top-level AND, with the columns it names (as FilterColumn::sqlName).
struct SqlConjunct {
    SqlCondition condition;
    QStringList columns;
};

class Filter {
public:
    Filter();
    ~Filter();
    Filter(const Filter&);
    Filter& operator=(const Filter&);
    Filter(Filter&&) noexcept;
    Filter& operator=(Filter&&) noexcept;

    // Throws FilterError with a clear message when the text does not parse. An empty or blank text
    // gives the empty filter (every row).
    static Filter parse(const QString& text);
    // The conjunction of the terms (every row for none). Its text() is the same filter written in
    // the expression syntax, values quoted with quoteFilterText (for showing and measuring); a text
    // value ending in '*' stays data here, as an exact value.
    static Filter allOf(const std::vector<FilterTerm>& terms);
    // A field against another field of the same row (`field op other`), which the expression syntax
    // cannot write: numbers with numbers, dates with dates, times with times, date-times with
    // date-times (Equal to GreaterOrEqual; BeginsWith is refused by toSql). Two-valued like every
    // comparison: false when either field is blank, NotEqual its exact complement. Its text() reads
    // "FIELD<OTHER" (for showing; it does not parse back).
    static Filter compareFields(const QString& field, FilterTerm::Op op, const QString& other);
    // The search as a condition of the view's SQL: the fields' joined text folded by TR_FOLD and
    // searched by instr, so no record check of the program runs for each row. Text fields only (toSql refuses others). Its text() shows
    // the fields and the searched texts (it does not parse back).
    static Filter textSearch(const TextSearch& search);
    // Filters joined by AND / OR (empty ones left out); the text is theirs, each in parentheses.
    static Filter conjunction(const std::vector<Filter>& parts);
    static Filter disjunction(const std::vector<Filter>& parts);

    bool isEmpty() const;
    const QString& text() const;

    // Throws FilterError for a field the resolver does not know or a literal that does not fit the
    // field's type. caseInsensitive compares text with Turkish case folding.
    SqlCondition toSql(const FilterColumnResolver& resolve, bool caseInsensitive) const;
    // The same condition as the terms of its top-level AND (one term when the filter is not an
    // AND; none when it is empty): the terms joined by AND are exactly toSql's condition.
    std::vector<SqlConjunct> toSqlConjuncts(const FilterColumnResolver& resolve, bool caseInsensitive) const;

    struct Node; // the parsed tree (filter.cpp)

private:
    static Filter combined(const std::vector<Filter>& parts, int kind);

    QString text_;
    std::shared_ptr<const Node> root_;
};

// A value as a quoted filter literal: 'text' with every quote inside doubled, so that any text
// (an apostrophe in a name, " AND ", a parenthesis) stays data. Screens that put user or stored
// text into a filter use this. A trailing '*' keeps its begins-with meaning.
QString quoteFilterText(const QString& value);

} // namespace db
