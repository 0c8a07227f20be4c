/*
 * Turns a parsed filter tree into SQL conditions with '?' placeholders and a list of values to
 * bind. Filter::parse keeps the text and its tree; toSql and toSqlConjuncts walk that tree through
 * SqlBuilder, asking the caller's resolver for each field's column and type. The type decides how
 * a literal is read and how a blank column behaves. Literal values travel as binds and not as SQL
 * text, so the order in which they are appended must match the order of the placeholders. Unknown
 * fields and values that do not fit are reported by throwing FilterError.
 */
#include "db/filter.h"

#include "db/filter_literals.h"
#include "db/filter_tree.h"
#include "db/turkish.h"

#include <QStringList>
#include <functional>
#include <utility>

// Turning a parsed filter into an SQL condition with bound values.

namespace db {

namespace {

using Node = Filter::Node;
using NodePtr = std::shared_ptr<const Node>;
using filtersyntax::positionText;

// Groups the field types by how their columns are compared. Date, Time and Timestamp columns hold
// text, so an empty string counts as blank there just as NULL does. None marks types that a filter
// cannot compare.
enum class Storage { Text, Numeric, Logical, Date, Time, Timestamp, None };

Storage storageOf(FieldType type)
{
    switch (type) {
    case FieldType::Alpha:
    case FieldType::Memo: return Storage::Text;
    case FieldType::Number:
    case FieldType::Money:
    case FieldType::Bcd:
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc: return Storage::Numeric;
    case FieldType::Logical: return Storage::Logical;
    case FieldType::Date: return Storage::Date;
    case FieldType::Time: return Storage::Time;
    case FieldType::Timestamp: return Storage::Timestamp;
    case FieldType::Graphic:
    case FieldType::Binary: return Storage::None;
    }
    return Storage::None;
}

const char* sqlOp(CompareOp op)
{
    switch (op) {
    case CompareOp::Equal: return "=";
    case CompareOp::NotEqual: return "<>";
    case CompareOp::Less: return "<";
    case CompareOp::LessOrEqual: return "<=";
    case CompareOp::Greater: return ">";
    case CompareOp::GreaterOrEqual: return ">=";
    }
    return "=";
}

// True for the four operators that need an order. Blank literals refuse them, and texts handle
// them apart from = and <>.
bool isOrdering(CompareOp op)
{
    return op != CompareOp::Equal && op != CompareOp::NotEqual;
}

// Builds one condition and is used up by it: run() moves the binds out. It holds the resolver by
// reference, so it must not outlive the call that created it. Its comparisons are written to come
// out as 0 or 1 even for a NULL column, because a NULL result would stay NULL under NOT and drop
// the row.
class SqlBuilder {
public:
    SqlBuilder(const FilterColumnResolver& resolve, bool caseInsensitive)
        : resolve_(resolve), caseInsensitive_(caseInsensitive)
    {
    }

    SqlCondition run(const Node& root)
    {
        SqlCondition out;
        // Has to come before the binds are moved, since building the text is what fills them.
        out.sql = build(root);
        out.binds = std::move(binds_);
        return out;
    }

private:
    QString build(const Node& node)
    {
        switch (node.kind) {
        case Node::Kind::And:
        case Node::Kind::Or: {
            QStringList parts;
            for (const NodePtr& child : node.children)
                parts.append(build(*child));
            // The parentheses keep an OR inside an AND grouped as in the tree. Children are built
            // left to right, which keeps their binds in placeholder order.
            return QLatin1Char('(')
                + parts.join(node.kind == Node::Kind::And ? QLatin1String(" AND ") : QLatin1String(" OR "))
                + QLatin1Char(')');
        }
        case Node::Kind::Not: // not left after parsing; kept for completeness
            return QStringLiteral("(NOT %1)").arg(build(*node.children.front()));
        // The text search appends its own values to the same list, so its place among the siblings
        // matters as well.
        case Node::Kind::Search: return textSearchSql(*node.search, resolve_, binds_);
        case Node::Kind::Compare: {
            const QString sql = compare(node);
            // The wrapper adds no placeholder, so the binds appended by compare() still line up.
            return node.negated ? QStringLiteral("(NOT %1)").arg(sql) : sql;
        }
        }
        return QStringLiteral("0");
    }

    // Never returns, which lets callers dereference their optional right after the test that leads
    // here.
    [[noreturn]] void failValue(const Node& node, const QString& expected) const
    {
        // All four texts go into one arg() call: a value such as '%2' typed in the filter is then
        // inserted as it is and not taken for a placeholder.
        throw FilterError(QStringLiteral("Filter value %1 does not fit the field %2: expected %3%4.")
                              .arg(literalText(node.value), node.field, expected, positionText(node.value.position))
                              .toStdString());
    }

    // Shows the literal roughly as it was typed: a text goes back into quotes, and a begins-with
    // value gets its star again, as in 'ab*'.
    static QString literalText(const FilterLiteral& lit)
    {
        if (lit.kind == FilterLiteral::Kind::Text)
            return QLatin1Char('\'') + lit.text + (lit.prefix ? QStringLiteral("*'") : QStringLiteral("'"));
        return lit.text;
    }

    // Looks up a field for compareColumns. An empty resolver counts as knowing no field, so it
    // ends in the same error as an unknown name.
    std::pair<FilterColumn, Storage> resolved(const QString& field, int position) const
    {
        const std::optional<FilterColumn> column = resolve_ ? resolve_(field) : std::nullopt;
        if (!column)
            throw FilterError(QStringLiteral("Filter names the unknown field '%1'%2.")
                                  .arg(field, positionText(position))
                                  .toStdString());
        return {*column, storageOf(column->type)};
    }

    // Two fields of the row: both must hold a value of the same kind for any comparison to hold.
    QString compareColumns(const Node& node)
    {
        const auto [left, leftStorage] = resolved(node.field, node.fieldPosition);
        const auto [right, rightStorage] = resolved(node.otherField, 0);
        // Both sides must share one kind, so a date never meets a timestamp. Text and logical
        // fields are refused here even against their own kind.
        const bool comparable = leftStorage == rightStorage
            && (leftStorage == Storage::Numeric || leftStorage == Storage::Date || leftStorage == Storage::Time
                || leftStorage == Storage::Timestamp);
        if (!comparable || node.opText == QLatin1String("*"))
            throw FilterError(QStringLiteral("The fields %1 and %2 cannot be compared with %3.")
                                  .arg(node.field, node.otherField, node.opText)
                                  .toStdString());
        // Tests that both columns hold a value. It yields 0 or 1 and never NULL, so the conditions
        // below stay decided when a side is blank.
        const QString held =
            QStringLiteral("%1 AND %2")
                .arg(blankTest(left.sqlName, leftStorage, false), blankTest(right.sqlName, rightStorage, false));
        // Negates the whole equality test, so a row with a blank on either side counts as
        // different. The other operators fail on such a row.
        if (node.op == CompareOp::NotEqual)
            return QStringLiteral("(NOT (%1 AND %2 = %3))").arg(held, left.sqlName, right.sqlName);
        return QStringLiteral("(%1 AND %2 %3 %4)")
            .arg(held, left.sqlName, QLatin1String(sqlOp(node.op)), right.sqlName);
    }

    // Checks run from general to specific: a second field, an unknown or unusable field, a blank
    // literal, a misplaced '*', and only then the reading of the value by storage kind. For a
    // numeric column `price`, a filter price > 5 ends as (price IS NOT NULL AND price > ?) with 5
    // bound.
    QString compare(const Node& node)
    {
        if (!node.otherField.isEmpty())
            return compareColumns(node);
        const std::optional<FilterColumn> column = resolve_ ? resolve_(node.field) : std::nullopt;
        if (!column)
            throw FilterError(QStringLiteral("Filter names the unknown field '%1'%2.")
                                  .arg(node.field, positionText(node.fieldPosition))
                                  .toStdString());
        const Storage storage = storageOf(column->type);
        if (storage == Storage::None)
            throw FilterError(QStringLiteral("The field %1 cannot be used in a filter%2.")
                                  .arg(node.field, positionText(node.fieldPosition))
                                  .toStdString());
        const QString& c = column->sqlName;
        const FilterLiteral& lit = node.value;

        // Blank tests: null, and '' for the fields that are not text.
        const bool blankLiteral = lit.kind == FilterLiteral::Kind::Null
            || (storage != Storage::Text && lit.kind == FilterLiteral::Kind::Text && !lit.prefix && lit.text.isEmpty());
        if (blankLiteral) {
            if (isOrdering(node.op))
                throw FilterError(QStringLiteral("Filter expression incorrectly formed: %1 can only be compared "
                                                 "with = or <>%2.")
                                      .arg(literalText(lit), positionText(lit.position))
                                      .toStdString());
            // Ordering is ruled out by now, so an operator that is not Equal is NotEqual and asks
            // for a column that holds a value.
            return blankTest(c, storage, node.op == CompareOp::Equal);
        }
        if (lit.prefix && storage != Storage::Text)
            failValue(node, QStringLiteral("a value without '*' (begins-with applies to text fields)"));

        switch (storage) {
        case Storage::Text: return compareText(node, c);
        case Storage::Numeric: {
            // A quoted number is accepted too, because the text goes through the same number
            // parser either way.
            if (lit.kind != FilterLiteral::Kind::Number && lit.kind != FilterLiteral::Kind::Text)
                failValue(node, QStringLiteral("a number"));
            const std::optional<double> v = filterliterals::parseNumber(lit.text);
            if (!v)
                failValue(node, QStringLiteral("a number"));
            return compareValue(node, c, *v);
        }
        case Storage::Logical: {
            std::optional<bool> v;
            if (lit.kind == FilterLiteral::Kind::True)
                v = true;
            else if (lit.kind == FilterLiteral::Kind::False)
                v = false;
            else if (lit.kind == FilterLiteral::Kind::Text)
                v = filterliterals::parseBoolean(lit.text);
            if (!v)
                failValue(node, QStringLiteral("True or False"));
            // The column is reduced to 0 or 1 before comparing, so a stored -1 equals True and
            // NULL counts as False. True and False are bound as 1 and 0 to match.
            binds_.append(*v ? 1 : 0);
            return QStringLiteral("((COALESCE(%1,0) <> 0) %2 ?)").arg(c, QLatin1String(sqlOp(node.op)));
        }
        case Storage::Date:
        case Storage::Time:
        case Storage::Timestamp: {
            if (lit.kind != FilterLiteral::Kind::Text)
                failValue(node, expectedFor(storage));
            const std::optional<QString> v = storage == Storage::Date ? filterliterals::parseDate(lit.text)
                : storage == Storage::Time                            ? filterliterals::parseTime(lit.text)
                                                                      : filterliterals::parseTimestamp(lit.text);
            if (!v)
                failValue(node, expectedFor(storage));
            return compareValue(node, c, *v);
        }
        case Storage::None: break;
        }
        // Reached only for Storage::None, which was already refused above.
        return QStringLiteral("0");
    }

    static QString expectedFor(Storage storage)
    {
        switch (storage) {
        case Storage::Date: return QStringLiteral("a date 'dd.mm.yyyy'");
        case Storage::Time: return QStringLiteral("a time 'hh:mm:ss'");
        default: return QStringLiteral("a date and time 'dd.mm.yyyy hh:mm:ss'");
        }
    }

    // The column holds no value: NULL, or an empty text where the storage is text.
    static QString blankTest(const QString& c, Storage storage, bool blank)
    {
        // Numeric and logical columns get the plain NULL test; the kinds kept as text also treat
        // '' as blank.
        const bool textual = storage == Storage::Text || storage == Storage::Date || storage == Storage::Time
            || storage == Storage::Timestamp;
        if (textual)
            return blank ? QStringLiteral("(%1 IS NULL OR %1 = '')").arg(c)
                         : QStringLiteral("(%1 IS NOT NULL AND %1 <> '')").arg(c);
        return blank ? QStringLiteral("(%1 IS NULL)").arg(c) : QStringLiteral("(%1 IS NOT NULL)").arg(c);
    }

    // Numbers, dates and times: a blank field holds no value. It equals nothing, differs from
    // every value and is neither less nor greater than one.
    QString compareValue(const Node& node, const QString& c, const QVariant& value)
    {
        // Each form below has exactly one placeholder, so the value can be appended before the
        // operator is known.
        binds_.append(value);
        switch (node.op) {
        // IS and IS NOT treat NULL as an ordinary value: a NULL column gives 0 for Equal and 1 for
        // NotEqual, where = and <> would give NULL.
        case CompareOp::Equal: return QStringLiteral("(%1 IS ?)").arg(c);
        case CompareOp::NotEqual: return QStringLiteral("(%1 IS NOT ?)").arg(c);
        default:
            // A string value means a date or time column, where '' has to be excluded too.
            // Otherwise an empty text would sort below every date and pass a "less than" test.
            if (value.typeId() == QMetaType::QString)
                return QStringLiteral("(COALESCE(%1,'') <> '' AND %1 %2 ?)").arg(c, QLatin1String(sqlOp(node.op)));
            return QStringLiteral("(%1 IS NOT NULL AND %1 %2 ?)").arg(c, QLatin1String(sqlOp(node.op)));
        }
    }

    // Text: a blank field is the empty text.
    QString compareText(const Node& node, const QString& c)
    {
        const FilterLiteral& lit = node.value;
        if (lit.kind != FilterLiteral::Kind::Text && lit.kind != FilterLiteral::Kind::Number)
            failValue(node, QStringLiteral("a text in single quotes"));
        // TR is exact (distinct texts never compare equal) and is the collation of the indexes.
        const QLatin1String equalCollation =
            caseInsensitive_ ? QLatin1String(turkish::kCollationNoCase) : QLatin1String(turkish::kCollation);
        const QLatin1String orderCollation =
            caseInsensitive_ ? QLatin1String(turkish::kCollationNoCase) : QLatin1String(turkish::kCollation);
        if (isOrdering(node.op)) {
            // A trailing '*' has no begins-with meaning here: it is part of the value.
            const QString value = lit.prefix ? lit.text + QLatin1Char('*') : lit.text;
            const bool upward = node.op == CompareOp::Greater || node.op == CompareOp::GreaterOrEqual;
            // With an empty value the operators collapse into blank tests or constants that need
            // no bind, so this comes before the append.
            if (value.isEmpty()) { // every text is >= '' and none is < ''
                switch (node.op) {
                case CompareOp::Less: return QStringLiteral("0");
                case CompareOp::LessOrEqual: return blankTest(c, Storage::Text, true);
                case CompareOp::Greater: return blankTest(c, Storage::Text, false);
                default: return QStringLiteral("1");
                }
            }
            // The blank text sorts before every other: it is below the value, never above it.
            binds_.append(value);
            // The NULL test differs by direction: a NULL column passes < and <= and fails > and
            // >=, which is where the empty text would stand.
            const QString form = upward ? QStringLiteral("(%1 IS NOT NULL AND %1 COLLATE %2 %3 ?)")
                                        : QStringLiteral("(%1 IS NULL OR %1 COLLATE %2 %3 ?)");
            return form.arg(c, orderCollation, QLatin1String(sqlOp(node.op)));
        }
        const bool equal = node.op == CompareOp::Equal;
        if (lit.prefix) {
            // A lone '*' begins every text, blank ones included, so = accepts every row and <>
            // none.
            if (lit.text.isEmpty())
                return equal ? QStringLiteral("1") : QStringLiteral("0");
            // The range on the collated key lets an index on the column serve the criterion; the
            // test of the leading characters decides.
            const QString test = QStringLiteral("(%1 IS NOT NULL AND %2 AND substr(%1,1,?) COLLATE %3 = ?)")
                                     .arg(c, foldRange(c, lit.text), equalCollation);
            // substr() counts characters and not UTF-16 units, so the length must come from
            // characterCount() and not from QString::size().
            binds_.append(filterliterals::characterCount(lit.text));
            binds_.append(lit.text);
            // The test is 0 for a NULL column, so its negation is 1: a blank field does not begin
            // with the value.
            return equal ? test : QStringLiteral("(NOT %1)").arg(test);
        }
        if (lit.text.isEmpty())
            return blankTest(c, Storage::Text, equal);
        if (!equal) {
            binds_.append(lit.text);
            // IS NOT keeps NULL columns in the result, as a blank text differs from any non-empty
            // value. No range is given, because the matching rows lie on both sides of it.
            return QStringLiteral("(%1 COLLATE %2 IS NOT ?)").arg(c, equalCollation);
        }
        // Called before the value is appended, so that the range's four binds come first, as in
        // the text below.
        const QString range = foldRange(c, lit.text);
        binds_.append(lit.text);
        return QStringLiteral("(%1 IS NOT NULL AND %2 AND %1 COLLATE %3 = ?)").arg(c, range, equalCollation);
    }

    // Every text whose Turkish fold begins with the fold of `value` lies, in the TR order and in
    // the TR_NOCASE order alike, at or after that fold and before the fold followed by the
    // character that sorts last. Both ranges are given, so an index of either collation on the
    // column is used; the range may hold other letter cases, so a test of the value follows it.
    QString foldRange(const QString& c, const QString& value)
    {
        const QString low = turkish::fold(value);
        const QString high = low + QString::fromUcs4(U"\U0010FFFF", 1);
        // Each bound is appended twice, once for each collation, in the order of the four
        // placeholders.
        binds_ << low << high << low << high;
        return QStringLiteral("%1 COLLATE %2 >= ? AND %1 COLLATE %2 < ? AND %1 COLLATE %3 >= ? AND %1 COLLATE %3 < ?")
            .arg(c, QLatin1String(turkish::kCollation), QLatin1String(turkish::kCollationNoCase));
    }

    const FilterColumnResolver& resolve_;
    bool caseInsensitive_;
    QVariantList binds_;
};

} // namespace

// ---------------------------------------------------------------------------------------------

Filter::Filter() = default;
Filter::~Filter() = default;
Filter::Filter(const Filter&) = default;
Filter& Filter::operator=(const Filter&) = default;
Filter::Filter(Filter&&) noexcept = default;
Filter& Filter::operator=(Filter&&) noexcept = default;

// A blank text gives a filter without a tree, which accepts every row. The text is kept as written
// in both cases.
Filter Filter::parse(const QString& text)
{
    Filter filter;
    filter.text_ = text;
    if (text.trimmed().isEmpty())
        return filter;
    filter.root_ = filtersyntax::parse(text);
    return filter;
}

bool Filter::isEmpty() const
{
    return !root_;
}

const QString& Filter::text() const
{
    return text_;
}

SqlCondition Filter::toSql(const FilterColumnResolver& resolve, bool caseInsensitive) const
{
    // The constant 1 lets callers put the result after WHERE or AND without treating an empty
    // filter apart.
    if (!root_)
        return {QStringLiteral("1"), {}};
    return SqlBuilder(resolve, caseInsensitive).run(*root_);
}

namespace {

// The columns a subtree names, each once, in the order met.
void addColumnsOf(const Node& node, const FilterColumnResolver& resolve, QStringList& columns)
{
    auto add = [&](const QString& field) {
        if (field.isEmpty() || !resolve)
            return;
        // Duplicates are judged by the SQL name, so two field names that resolve to one column are
        // listed once.
        if (const std::optional<FilterColumn> column = resolve(field); column && !columns.contains(column->sqlName))
            columns << column->sqlName;
    };
    switch (node.kind) {
    case Node::Kind::Compare:
        add(node.field);
        // Empty unless the comparison is between two fields; add() skips it then.
        add(node.otherField);
        break;
    case Node::Kind::Search:
        for (const QString& field : node.search->fields)
            add(field);
        break;
    default:
        for (const NodePtr& child : node.children)
            addColumnsOf(*child, resolve, columns);
        break;
    }
}

} // namespace

// Splits the filter at its top-level ANDs into conditions that together mean the same as toSql().
// A AND (B OR C) gives two conjuncts, as an OR is kept whole. An empty filter gives an empty list
// and not a constant condition.
std::vector<SqlConjunct> Filter::toSqlConjuncts(const FilterColumnResolver& resolve, bool caseInsensitive) const
{
    std::vector<SqlConjunct> conjuncts;
    if (!root_)
        return conjuncts;
    // ANDs joined by Filter::conjunction may nest: their terms are the terms of the whole.
    const std::function<void(const Node&)> add = [&](const Node& node) {
        if (node.kind == Node::Kind::And) {
            for (const NodePtr& child : node.children)
                add(*child);
            return;
        }
        SqlConjunct conjunct;
        // A new builder per term gives each conjunct its own binds, so the terms can be placed or
        // reordered separately.
        conjunct.condition = SqlBuilder(resolve, caseInsensitive).run(node);
        addColumnsOf(node, resolve, conjunct.columns);
        conjuncts.push_back(std::move(conjunct));
    };
    add(*root_);
    return conjuncts;
}

// Makes a quoted literal for filter text by doubling the quotes inside: it's becomes 'it''s'.
QString quoteFilterText(const QString& value)
{
    QString out = value;
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

} // namespace db
