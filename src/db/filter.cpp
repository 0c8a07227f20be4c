#include "db/filter.h"

#include "db/filter_literals.h"
#include "db/turkish.h"

#include <vector>

namespace db {

// ---------------------------------------------------------------------------------------------
// The tree

enum class CompareOp { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

struct FilterLiteral {
    enum class Kind { Text, Number, True, False, Null };
    Kind kind = Kind::Text;
    QString text;         // quoted text (quotes undone, without a begins-with star) or number as written
    bool prefix = false;  // quoted text that ended in '*'
    int position = 0;     // 1-based, for messages
};

struct Filter::Node {
    enum class Kind { And, Or, Not, Compare };
    Kind kind = Kind::Compare;
    std::vector<std::shared_ptr<const Node>> children;  // And/Or: two or more; Not: one
    QString field;
    int fieldPosition = 0;
    CompareOp op = CompareOp::Equal;
    QString opText;
    FilterLiteral value;
};

namespace {

using Node = Filter::Node;
using NodePtr = std::shared_ptr<const Node>;

QString positionText(int position)
{
    return QStringLiteral(" at position %1").arg(position);
}

[[noreturn]] void failFormed(const QString& what, int position)
{
    throw FilterError(
        QStringLiteral("Filter expression incorrectly formed: %1%2.").arg(what, positionText(position)).toStdString());
}

// ---------------------------------------------------------------------------------------------
// Tokens

struct Token {
    enum class Kind { Word, Number, String, Op, LeftParen, RightParen, End };
    Kind kind = Kind::End;
    QString text;          // word, number as written, string value (quotes undone), operator
    int position = 0;      // 1-based
};

bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

bool isBlank(QChar c)
{
    return c.isSpace();
}

class Tokenizer {
public:
    explicit Tokenizer(const QString& text) : s_(text) {}

    std::vector<Token> run()
    {
        std::vector<Token> out;
        while (true) {
            while (i_ < s_.size() && isBlank(s_[i_]))
                ++i_;
            if (i_ >= s_.size()) {
                out.push_back({Token::Kind::End, {}, static_cast<int>(i_) + 1});
                return out;
            }
            const QChar c = s_[i_];
            const int pos = static_cast<int>(i_) + 1;
            const bool afterOp = !out.empty() && out.back().kind == Token::Kind::Op;
            if (c == QLatin1Char('\'')) {
                out.push_back(readString());
            } else if (c == QLatin1Char('(')) {
                out.push_back({Token::Kind::LeftParen, QStringLiteral("("), pos});
                ++i_;
            } else if (c == QLatin1Char(')')) {
                out.push_back({Token::Kind::RightParen, QStringLiteral(")"), pos});
                ++i_;
            } else if (c == QLatin1Char('=')) {
                out.push_back({Token::Kind::Op, QStringLiteral("="), pos});
                ++i_;
            } else if (c == QLatin1Char('<') || c == QLatin1Char('>')) {
                QString op(c);
                ++i_;
                if (i_ < s_.size() && (s_[i_] == QLatin1Char('=') || (c == QLatin1Char('<') && s_[i_] == QLatin1Char('>')))) {
                    op.append(s_[i_]);
                    ++i_;
                }
                out.push_back({Token::Kind::Op, op, pos});
            } else if (c.isDigit() || (afterOp && (c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('.')) &&
                                       i_ + 1 < s_.size() && (s_[i_ + 1].isDigit() || s_[i_ + 1] == QLatin1Char('.')))) {
                out.push_back(readNumber());
            } else if (isWordStart(c)) {
                const qsizetype start = i_;
                while (i_ < s_.size() && isWordPart(s_[i_]))
                    ++i_;
                out.push_back({Token::Kind::Word, s_.mid(start, i_ - start), pos});
            } else if (c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('*') ||
                       c == QLatin1Char('/')) {
                throw FilterError(QStringLiteral("Arithmetic in filter expressions not supported: '%1'%2.")
                                      .arg(c)
                                      .arg(positionText(pos))
                                      .toStdString());
            } else {
                failFormed(QStringLiteral("unexpected character '%1'").arg(c), pos);
            }
        }
    }

private:
    Token readNumber()
    {
        const int pos = static_cast<int>(i_) + 1;
        const qsizetype start = i_;
        if (s_[i_] == QLatin1Char('-') || s_[i_] == QLatin1Char('+'))
            ++i_;
        while (i_ < s_.size() && (s_[i_].isDigit() || s_[i_] == QLatin1Char('.') || s_[i_] == QLatin1Char(',')))
            ++i_;
        const QString text = s_.mid(start, i_ - start);
        if (i_ < s_.size() && isWordPart(s_[i_]))
            failFormed(QStringLiteral("'%1' is not a number").arg(text + s_[i_]), pos);
        if (!filterliterals::parseNumber(text))
            failFormed(QStringLiteral("'%1' is not a number").arg(text), pos);
        return {Token::Kind::Number, text, pos};
    }

    // After a closing-quote candidate: does the literal end here? It does when what follows
    // (after blanks) is the end, ')', a comparison sign or the word AND/OR. Otherwise the quote is
    // part of the text, so that an apostrophe in a name ('O'NEIL') does not break the expression.
    // A doubled quote is always one quote, so quoteFilterText() output never depends on this.
    bool closesHere(qsizetype after) const
    {
        qsizetype k = after;
        while (k < s_.size() && isBlank(s_[k]))
            ++k;
        if (k >= s_.size())
            return true;
        if (s_[k] == QLatin1Char(')') || s_[k] == QLatin1Char('=') || s_[k] == QLatin1Char('<') ||
            s_[k] == QLatin1Char('>'))
            return true;
        for (const auto word : {QLatin1String("AND"), QLatin1String("OR")}) {
            const qsizetype end = k + word.size();
            if (end <= s_.size() && QStringView(s_).mid(k, word.size()).compare(word, Qt::CaseInsensitive) == 0 &&
                (end == s_.size() || !isWordPart(s_[end])))
                return true;
        }
        return false;
    }

    Token readString()
    {
        const int pos = static_cast<int>(i_) + 1;
        ++i_;  // opening quote
        QString value;
        while (i_ < s_.size()) {
            const QChar c = s_[i_];
            if (c != QLatin1Char('\'')) {
                value.append(c);
                ++i_;
                continue;
            }
            if (i_ + 1 < s_.size() && s_[i_ + 1] == QLatin1Char('\'')) {  // a doubled quote is one quote
                value.append(c);
                i_ += 2;
                continue;
            }
            if (closesHere(i_ + 1)) {
                ++i_;
                return {Token::Kind::String, value, pos};
            }
            value.append(c);
            ++i_;
        }
        throw FilterError(
            QStringLiteral("Unterminated string constant in filter expression%1.").arg(positionText(pos)).toStdString());
    }

    const QString& s_;
    qsizetype i_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Parser: or := and (OR and)*; and := not (AND not)*; not := NOT not | primary;
// primary := '(' or ')' | FIELD op value

bool isKeyword(const Token& t, QLatin1String word)
{
    return t.kind == Token::Kind::Word && t.text.compare(word, Qt::CaseInsensitive) == 0;
}

QString describe(const Token& t)
{
    switch (t.kind) {
    case Token::Kind::End:
        return QStringLiteral("end of text");
    case Token::Kind::String:
        return QStringLiteral("'%1'").arg(t.text);
    default:
        return QStringLiteral("'%1'").arg(t.text);
    }
}

class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

    NodePtr run()
    {
        NodePtr root = parseOr();
        if (peek().kind != Token::Kind::End) {
            if (peek().kind == Token::Kind::RightParen)
                failFormed(QStringLiteral("')' without '('"), peek().position);
            failFormed(QStringLiteral("expected AND, OR or the end, found %1").arg(describe(peek())), peek().position);
        }
        return root;
    }

private:
    const Token& peek(size_t ahead = 0) const { return t_[std::min(k_ + ahead, t_.size() - 1)]; }
    const Token& take() { return t_[std::min(k_++, t_.size() - 1)]; }

    NodePtr combine(Node::Kind kind, std::vector<NodePtr> parts)
    {
        if (parts.size() == 1)
            return parts.front();
        auto node = std::make_shared<Node>();
        node->kind = kind;
        node->children = std::move(parts);
        return node;
    }

    NodePtr parseOr()
    {
        std::vector<NodePtr> parts{parseAnd()};
        while (isKeyword(peek(), QLatin1String("OR")) && peek(1).kind != Token::Kind::Op) {
            take();
            parts.push_back(parseAnd());
        }
        return combine(Node::Kind::Or, std::move(parts));
    }

    NodePtr parseAnd()
    {
        std::vector<NodePtr> parts{parseNot()};
        while (isKeyword(peek(), QLatin1String("AND")) && peek(1).kind != Token::Kind::Op) {
            take();
            parts.push_back(parseNot());
        }
        return combine(Node::Kind::And, std::move(parts));
    }

    NodePtr parseNot()
    {
        // A word followed by an operator is a field, even one named NOT.
        if (isKeyword(peek(), QLatin1String("NOT")) && peek(1).kind != Token::Kind::Op) {
            take();
            auto node = std::make_shared<Node>();
            node->kind = Node::Kind::Not;
            node->children.push_back(parseNot());
            return node;
        }
        return parsePrimary();
    }

    NodePtr parsePrimary()
    {
        const Token& first = peek();
        if (first.kind == Token::Kind::LeftParen) {
            take();
            NodePtr inner = parseOr();
            if (peek().kind != Token::Kind::RightParen)
                failFormed(QStringLiteral("expected ')', found %1").arg(describe(peek())), peek().position);
            take();
            return inner;
        }
        if (first.kind != Token::Kind::Word)
            failFormed(QStringLiteral("expected a field name, found %1").arg(describe(first)), first.position);
        const Token field = take();
        if (peek().kind != Token::Kind::Op)
            failFormed(QStringLiteral("expected a comparison operator after '%1', found %2").arg(field.text, describe(peek())),
                       peek().position);
        const Token op = take();
        auto node = std::make_shared<Node>();
        node->kind = Node::Kind::Compare;
        node->field = field.text;
        node->fieldPosition = field.position;
        node->opText = op.text;
        node->op = op.text == QLatin1String("=")    ? CompareOp::Equal
                   : op.text == QLatin1String("<>") ? CompareOp::NotEqual
                   : op.text == QLatin1String("<")  ? CompareOp::Less
                   : op.text == QLatin1String("<=") ? CompareOp::LessOrEqual
                   : op.text == QLatin1String(">")  ? CompareOp::Greater
                                                    : CompareOp::GreaterOrEqual;
        node->value = parseValue(op);
        return node;
    }

    FilterLiteral parseValue(const Token& op)
    {
        const Token& v = peek();
        FilterLiteral lit;
        lit.position = v.position;
        switch (v.kind) {
        case Token::Kind::String:
            lit.kind = FilterLiteral::Kind::Text;
            lit.text = v.text;
            if (lit.text.endsWith(QLatin1Char('*'))) {
                lit.prefix = true;
                lit.text.chop(1);
            }
            break;
        case Token::Kind::Number:
            lit.kind = FilterLiteral::Kind::Number;
            lit.text = v.text;
            break;
        case Token::Kind::Word:
            if (v.text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
                lit.kind = FilterLiteral::Kind::True;
            else if (v.text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
                lit.kind = FilterLiteral::Kind::False;
            else if (v.text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
                lit.kind = FilterLiteral::Kind::Null;
            else
                failFormed(QStringLiteral("expected a value after '%1', found %2 (texts go in single quotes)")
                               .arg(op.text, describe(v)),
                           v.position);
            lit.text = v.text;
            break;
        default:
            failFormed(QStringLiteral("expected a value after '%1', found %2").arg(op.text, describe(v)), v.position);
        }
        take();
        return lit;
    }

    std::vector<Token> t_;
    size_t k_ = 0;
};

// ---------------------------------------------------------------------------------------------
// SQL

enum class Storage { Text, Numeric, Logical, Date, Time, Timestamp, None };

Storage storageOf(FieldType type)
{
    switch (type) {
    case FieldType::Alpha:
    case FieldType::Memo:
        return Storage::Text;
    case FieldType::Number:
    case FieldType::Money:
    case FieldType::Bcd:
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc:
        return Storage::Numeric;
    case FieldType::Logical:
        return Storage::Logical;
    case FieldType::Date:
        return Storage::Date;
    case FieldType::Time:
        return Storage::Time;
    case FieldType::Timestamp:
        return Storage::Timestamp;
    case FieldType::Graphic:
    case FieldType::Binary:
        return Storage::None;
    }
    return Storage::None;
}

const char* sqlOp(CompareOp op)
{
    switch (op) {
    case CompareOp::Equal:
        return "=";
    case CompareOp::NotEqual:
        return "<>";
    case CompareOp::Less:
        return "<";
    case CompareOp::LessOrEqual:
        return "<=";
    case CompareOp::Greater:
        return ">";
    case CompareOp::GreaterOrEqual:
        return ">=";
    }
    return "=";
}

bool isOrdering(CompareOp op)
{
    return op != CompareOp::Equal && op != CompareOp::NotEqual;
}

class SqlBuilder {
public:
    SqlBuilder(const FilterColumnResolver& resolve, bool caseInsensitive)
        : resolve_(resolve), caseInsensitive_(caseInsensitive)
    {
    }

    SqlCondition run(const Node& root)
    {
        SqlCondition out;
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
            return QLatin1Char('(') + parts.join(node.kind == Node::Kind::And ? QLatin1String(" AND ")
                                                                                : QLatin1String(" OR ")) +
                   QLatin1Char(')');
        }
        case Node::Kind::Not:
            return QStringLiteral("(NOT %1)").arg(build(*node.children.front()));
        case Node::Kind::Compare:
            return compare(node);
        }
        return QStringLiteral("0");
    }

    [[noreturn]] void failValue(const Node& node, const QString& expected) const
    {
        throw FilterError(QStringLiteral("Filter value %1 does not fit the field %2: expected %3%4.")
                              .arg(literalText(node.value), node.field, expected, positionText(node.value.position))
                              .toStdString());
    }

    static QString literalText(const FilterLiteral& lit)
    {
        if (lit.kind == FilterLiteral::Kind::Text)
            return QLatin1Char('\'') + lit.text + (lit.prefix ? QStringLiteral("*'") : QStringLiteral("'"));
        return lit.text;
    }

    QString compare(const Node& node)
    {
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
        const bool blankLiteral = lit.kind == FilterLiteral::Kind::Null ||
                                  (storage != Storage::Text && lit.kind == FilterLiteral::Kind::Text &&
                                   !lit.prefix && lit.text.isEmpty());
        if (blankLiteral) {
            if (isOrdering(node.op))
                throw FilterError(QStringLiteral("Filter expression incorrectly formed: %1 can only be compared "
                                                 "with = or <>%2.")
                                      .arg(literalText(lit), positionText(lit.position))
                                      .toStdString());
            return blankTest(c, storage, node.op == CompareOp::Equal);
        }
        if (lit.prefix && storage != Storage::Text)
            failValue(node, QStringLiteral("a value without '*' (begins-with applies to text fields)"));

        switch (storage) {
        case Storage::Text:
            return compareText(node, c);
        case Storage::Numeric: {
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
            binds_.append(*v ? 1 : 0);
            return QStringLiteral("((COALESCE(%1,0) <> 0) %2 ?)").arg(c, QLatin1String(sqlOp(node.op)));
        }
        case Storage::Date:
        case Storage::Time:
        case Storage::Timestamp: {
            if (lit.kind != FilterLiteral::Kind::Text)
                failValue(node, expectedFor(storage));
            const std::optional<QString> v = storage == Storage::Date   ? filterliterals::parseDate(lit.text)
                                             : storage == Storage::Time ? filterliterals::parseTime(lit.text)
                                                                        : filterliterals::parseTimestamp(lit.text);
            if (!v)
                failValue(node, expectedFor(storage));
            return compareValue(node, c, *v);
        }
        case Storage::None:
            break;
        }
        return QStringLiteral("0");
    }

    static QString expectedFor(Storage storage)
    {
        switch (storage) {
        case Storage::Date:
            return QStringLiteral("a date 'dd.mm.yyyy'");
        case Storage::Time:
            return QStringLiteral("a time 'hh:mm:ss'");
        default:
            return QStringLiteral("a date and time 'dd.mm.yyyy hh:mm:ss'");
        }
    }

    // The column holds no value: NULL, or an empty text where the storage is text.
    static QString blankTest(const QString& c, Storage storage, bool blank)
    {
        const bool textual = storage == Storage::Text || storage == Storage::Date || storage == Storage::Time ||
                             storage == Storage::Timestamp;
        if (textual)
            return blank ? QStringLiteral("(%1 IS NULL OR %1 = '')").arg(c)
                         : QStringLiteral("(%1 IS NOT NULL AND %1 <> '')").arg(c);
        return blank ? QStringLiteral("(%1 IS NULL)").arg(c) : QStringLiteral("(%1 IS NOT NULL)").arg(c);
    }

    // Numbers, dates and times: a blank field holds no value. It equals nothing, differs from
    // every value and is neither less nor greater than one.
    QString compareValue(const Node& node, const QString& c, const QVariant& value)
    {
        binds_.append(value);
        switch (node.op) {
        case CompareOp::Equal:
            return QStringLiteral("(%1 IS ?)").arg(c);
        case CompareOp::NotEqual:
            return QStringLiteral("(%1 IS NOT ?)").arg(c);
        default:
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
        const QLatin1String equalCollation = caseInsensitive_ ? QLatin1String(turkish::kCollationNoCase)
                                                              : QLatin1String("BINARY");
        const QLatin1String orderCollation = caseInsensitive_ ? QLatin1String(turkish::kCollationNoCase)
                                                              : QLatin1String(turkish::kCollation);
        if (isOrdering(node.op)) {
            // A trailing '*' has no begins-with meaning here: it is part of the value.
            const QString value = lit.prefix ? lit.text + QLatin1Char('*') : lit.text;
            const bool upward = node.op == CompareOp::Greater || node.op == CompareOp::GreaterOrEqual;
            if (value.isEmpty()) {  // every text is >= '' and none is < ''
                switch (node.op) {
                case CompareOp::Less:
                    return QStringLiteral("0");
                case CompareOp::LessOrEqual:
                    return blankTest(c, Storage::Text, true);
                case CompareOp::Greater:
                    return blankTest(c, Storage::Text, false);
                default:
                    return QStringLiteral("1");
                }
            }
            // The blank text sorts before every other: it is below the value, never above it.
            binds_.append(value);
            const QString form = upward ? QStringLiteral("(%1 IS NOT NULL AND %1 COLLATE %2 %3 ?)")
                                        : QStringLiteral("(%1 IS NULL OR %1 COLLATE %2 %3 ?)");
            return form.arg(c, orderCollation, QLatin1String(sqlOp(node.op)));
        }
        const bool equal = node.op == CompareOp::Equal;
        if (lit.prefix) {
            if (lit.text.isEmpty())
                return equal ? QStringLiteral("1") : QStringLiteral("0");
            binds_.append(filterliterals::characterCount(lit.text));
            binds_.append(lit.text);
            return QStringLiteral("(substr(%1,1,?) COLLATE %2 %3 ?)")
                .arg(c, equalCollation, equal ? QLatin1String("IS") : QLatin1String("IS NOT"));
        }
        if (lit.text.isEmpty())
            return blankTest(c, Storage::Text, equal);
        binds_.append(lit.text);
        return QStringLiteral("(%1 COLLATE %2 %3 ?)")
            .arg(c, equalCollation, equal ? QLatin1String("IS") : QLatin1String("IS NOT"));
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

Filter Filter::parse(const QString& text)
{
    Filter filter;
    filter.text_ = text;
    if (text.trimmed().isEmpty())
        return filter;
    filter.root_ = Parser(Tokenizer(text).run()).run();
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
    if (!root_)
        return {QStringLiteral("1"), {}};
    return SqlBuilder(resolve, caseInsensitive).run(*root_);
}

QString quoteFilterText(const QString& value)
{
    QString out = value;
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

} // namespace db
