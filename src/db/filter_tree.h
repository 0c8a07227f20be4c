#pragma once

// The parsed form of a filter expression, shared by the parser (filter_syntax.cpp) and the SQL
// builder (filter.cpp). Internal to the table store.

#include <QString>
#include <memory>
#include <vector>

#include "db/filter.h"

namespace db {

enum class CompareOp { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

struct FilterLiteral {
    enum class Kind { Text, Number, True, False, Null };
    Kind kind = Kind::Text;
    QString text;        // quoted text (quotes undone, without a begins-with star) or number as written
    bool prefix = false; // quoted text that ended in '*'
    int position = 0;    // 1-based, for messages
};

// After parsing, the tree is in negation normal form: only And, Or and Compare nodes; a NOT is
// carried by the comparison it applies to (negated), an And never has an And child, nor an Or
// an Or child.
struct Filter::Node {
    enum class Kind { And, Or, Not, Compare, Search };
    Kind kind = Kind::Compare;
    std::vector<std::shared_ptr<const Node>> children; // And/Or: two or more; Not: one
    QString field;
    int fieldPosition = 0;
    CompareOp op = CompareOp::Equal;
    QString opText;
    FilterLiteral value;
    bool negated = false;                     // Compare: the comparison is under an odd number of NOTs
    QString otherField;                       // Compare: the field compared with, instead of the value (compareFields)
    std::shared_ptr<const TextSearch> search; // Search (textSearch)
};

// The condition of a Search node, its values appended to `binds` (filter_search.cpp).
QString textSearchSql(const TextSearch& search, const FilterColumnResolver& resolve, QVariantList& binds);

namespace filtersyntax {

// Levels of And/Or alternation a filter may have. SQLite's parser gives up on deeply nested
// expressions (about 30 levels of parentheses), so the limit is checked when the text is parsed.
inline constexpr int kMaxLevels = 16;

QString positionText(int position);

// Parses a non-blank text into the normal form above; throws FilterError.
std::shared_ptr<const Filter::Node> parse(const QString& text);

} // namespace filtersyntax
} // namespace db
