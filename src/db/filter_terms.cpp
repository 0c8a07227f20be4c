// Filters built from typed terms: the tree is made directly, so no value passes through the parser.

#include <QStringList>

#include "db/filter.h"
#include "db/filter_tree.h"

namespace db {

namespace {

// BeginsWith shares Equal's operator because CompareOp has no member for it. What tells the two
// apart is the literal's prefix flag in allOf, and the "*" operator text in compareFields.
CompareOp compareOp(FilterTerm::Op op)
{
    switch (op) {
    case FilterTerm::Op::Equal:
    case FilterTerm::Op::BeginsWith: return CompareOp::Equal;
    case FilterTerm::Op::NotEqual: return CompareOp::NotEqual;
    case FilterTerm::Op::Less: return CompareOp::Less;
    case FilterTerm::Op::LessOrEqual: return CompareOp::LessOrEqual;
    case FilterTerm::Op::Greater: return CompareOp::Greater;
    case FilterTerm::Op::GreaterOrEqual: return CompareOp::GreaterOrEqual;
    }
    // Reached only by a value outside the enumerators above. With no default label, a compiler
    // that checks enum switches can point out a newly added operator.
    return CompareOp::Equal;
}

QString opText(FilterTerm::Op op)
{
    switch (op) {
    case FilterTerm::Op::Equal:
    case FilterTerm::Op::BeginsWith: return QStringLiteral("=");
    case FilterTerm::Op::NotEqual: return QStringLiteral("<>");
    case FilterTerm::Op::Less: return QStringLiteral("<");
    case FilterTerm::Op::LessOrEqual: return QStringLiteral("<=");
    case FilterTerm::Op::Greater: return QStringLiteral(">");
    case FilterTerm::Op::GreaterOrEqual: return QStringLiteral(">=");
    }
    return {};
}

// The kind follows the run-time type of the value, not the field it is compared with. A type not
// tested for here, such as a date, becomes Text through toString.
FilterLiteral literal(const FilterTerm& term)
{
    FilterLiteral l;
    const QVariant& v = term.value;
    // Tested before the types, so that a null that still carries a type, such as a null double,
    // becomes Null and not the number 0.
    if (!v.isValid() || v.isNull()) {
        l.kind = FilterLiteral::Kind::Null;
    } else if (v.typeId() == QMetaType::Bool) {
        l.kind = v.toBool() ? FilterLiteral::Kind::True : FilterLiteral::Kind::False;
    } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong
               || v.typeId() == QMetaType::Float) {
        l.kind = FilterLiteral::Kind::Number;
        // Written as the filters read numbers: plain digits with a decimal point, never an exponent.
        l.text = QString::number(v.toDouble(), 'f', 10);
        if (l.text.contains(QLatin1Char('.'))) {
            // 100 is written "100.0000000000", cut to "100." here and to "100" below; the loop
            // stops at the point, so the zeros of the whole part stay. 2.5 ends as "2.5".
            while (l.text.endsWith(QLatin1Char('0')))
                l.text.chop(1);
            if (l.text.endsWith(QLatin1Char('.')))
                l.text.chop(1);
        }
    } else {
        l.kind = FilterLiteral::Kind::Text;
        l.text = v.toString();
        // The star is not added to the text: the flag alone carries it in the tree, and termText
        // puts it back when it writes the expression.
        l.prefix = term.op == FilterTerm::Op::BeginsWith;
    }
    return l;
}

QString termText(const FilterTerm& term, const FilterLiteral& l)
{
    QString value;
    switch (l.kind) {
    case FilterLiteral::Kind::Null: value = QStringLiteral("null"); break;
    case FilterLiteral::Kind::True: value = QStringLiteral("True"); break;
    case FilterLiteral::Kind::False: value = QStringLiteral("False"); break;
    case FilterLiteral::Kind::Number: value = l.text; break;
    case FilterLiteral::Kind::Text: value = quoteFilterText(l.prefix ? l.text + QLatin1Char('*') : l.text); break;
    }
    return term.field + opText(term.op) + value;
}

} // namespace

Filter Filter::allOf(const std::vector<FilterTerm>& terms)
{
    Filter filter;
    if (terms.empty())
        return filter;
    QStringList texts;
    std::vector<std::shared_ptr<const Node>> compares;
    for (const FilterTerm& term : terms) {
        auto node = std::make_shared<Node>();
        node->kind = Node::Kind::Compare;
        node->field = term.field;
        node->op = compareOp(term.op);
        node->opText = opText(term.op);
        node->value = literal(term);
        // Text and tree come from the same literal, so they agree on how the value was converted.
        // This has to run before the node is moved into the list below.
        texts << termText(term, node->value);
        compares.push_back(std::move(node));
    }
    filter.text_ = texts.join(QStringLiteral(" AND "));
    // An And node needs two or more children, so a single comparison becomes the root itself.
    if (compares.size() == 1) {
        filter.root_ = compares.front();
    } else {
        auto all = std::make_shared<Node>();
        all->kind = Node::Kind::And;
        all->children = std::move(compares);
        filter.root_ = std::move(all);
    }
    return filter;
}

Filter Filter::compareFields(const QString& field, FilterTerm::Op op, const QString& other)
{
    auto node = std::make_shared<Node>();
    node->kind = Node::Kind::Compare;
    node->field = field;
    node->op = compareOp(op);
    // There is no literal here to carry a star, so begins-with shows in the operator text alone:
    // fields A and B give "A*B", where Equal gives "A=B".
    node->opText = op == FilterTerm::Op::BeginsWith ? QStringLiteral("*") : opText(op);
    node->otherField = other;
    Filter filter;
    filter.text_ = field + node->opText + other;
    filter.root_ = std::move(node);
    return filter;
}

Filter Filter::conjunction(const std::vector<Filter>& parts)
{
    return combined(parts, int(Node::Kind::And));
}

Filter Filter::disjunction(const std::vector<Filter>& parts)
{
    return combined(parts, int(Node::Kind::Or));
}

// The kind comes as an int because Node is defined only in filter_tree.h, which itself includes
// the header of Filter. Empty parts are left out, under Or as well as And, and a single remaining
// part is returned unchanged, without parentheses.
Filter Filter::combined(const std::vector<Filter>& parts, int kind)
{
    std::vector<const Filter*> given;
    for (const Filter& part : parts)
        if (!part.isEmpty())
            given.push_back(&part);
    if (given.empty())
        return Filter();
    if (given.size() == 1)
        return *given.front();
    Filter filter;
    QStringList texts;
    auto node = std::make_shared<Node>();
    node->kind = Node::Kind(kind);
    for (const Filter* part : given) {
        // The parentheses keep the grouping when And joins parts that contain Or: (A=1 OR B=2) AND
        // (C=3). The tree needs none, and it shares the parts' root nodes instead of copying them.
        texts << QLatin1Char('(') + part->text_ + QLatin1Char(')');
        node->children.push_back(part->root_);
    }
    filter.text_ = texts.join(node->kind == Node::Kind::And ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
    filter.root_ = std::move(node);
    return filter;
}

} // namespace db
