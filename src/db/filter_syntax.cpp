// Reading filter texts: tokens, a recursive-descent parser, then the normal form of the tree.

#include "db/filter_tree.h"

#include <algorithm>

#include "db/filter_literals.h"

namespace db {
namespace filtersyntax {

// Starts with its own blank, so message patterns place it directly behind the preceding word.
QString positionText(int position)
{
    return QStringLiteral(" at position %1").arg(position);
}

namespace {

using Node = Filter::Node;
using NodePtr = std::shared_ptr<const Node>;

// Both values go into one arg() call, which replaces in a single pass: a "%2" inside the quoted
// user text is not taken for a placeholder.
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
    QString text;     // word, number as written, string value (quotes undone), operator
    int position = 0; // 1-based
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

// ASCII digits only, unlike isWordPart, which takes the digits of every script; parseNumber
// accepts no others either.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Cuts the text into tokens in one pass from left to right; i_ is the next unread character and
// only moves forward. It knows no keywords: AND, NOT or True come out as plain words, and the
// parser decides by their place. An instance is good for one run().
class Tokenizer {
public:
    explicit Tokenizer(const QString& text) : s_(text) { }

    std::vector<Token> run()
    {
        std::vector<Token> out;
        while (true) {
            while (i_ < s_.size() && isBlank(s_[i_]))
                ++i_;
            if (i_ >= s_.size()) {
                // The closing End token is what the parser's lookahead rests on, and it makes the
                // list non-empty even for a blank text. Its position is one past the last
                // character.
                out.push_back({Token::Kind::End, {}, static_cast<int>(i_) + 1});
                return out;
            }
            const QChar c = s_[i_];
            const int pos = static_cast<int>(i_) + 1;
            // A sign or a leading point belongs to a number only directly after a comparison: A=-3
            // and A=.5 are numbers, while the minus in A-3 is refused as arithmetic.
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
                // Joins <=, >= and <> only when written without a blank. "< =" gives two
                // operators, and the parser then misses the value after the first.
                if (i_ < s_.size()
                    && (s_[i_] == QLatin1Char('=') || (c == QLatin1Char('<') && s_[i_] == QLatin1Char('>')))) {
                    op.append(s_[i_]);
                    ++i_;
                }
                out.push_back({Token::Kind::Op, op, pos});
            } else if (isDigit(c)
                       || (afterOp && (c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('.'))
                           && i_ + 1 < s_.size() && (isDigit(s_[i_ + 1]) || s_[i_ + 1] == QLatin1Char('.')))) {
                out.push_back(readNumber());
            } else if (isWordStart(c)) {
                const qsizetype start = i_;
                while (i_ < s_.size() && isWordPart(s_[i_]))
                    ++i_;
                out.push_back({Token::Kind::Word, s_.mid(start, i_ - start), pos});
            } else if (c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('*')
                       || c == QLatin1Char('/')) {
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
        // The token keeps the number as written, points and commas included, and parseNumber only
        // tests it here. An unquoted date fails at this point: 31.01.2024 is read as a whole and
        // is not a number, so dates need quotes.
        const int pos = static_cast<int>(i_) + 1;
        const qsizetype start = i_;
        if (s_[i_] == QLatin1Char('-') || s_[i_] == QLatin1Char('+'))
            ++i_;
        while (i_ < s_.size() && (isDigit(s_[i_]) || s_[i_] == QLatin1Char('.') || s_[i_] == QLatin1Char(',')))
            ++i_;
        const QString text = s_.mid(start, i_ - start);
        // Stops 12abc from splitting into a number and a word; the message names '12a', up to the
        // first character that does not belong.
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
        if (s_[k] == QLatin1Char(')') || s_[k] == QLatin1Char('=') || s_[k] == QLatin1Char('<')
            || s_[k] == QLatin1Char('>'))
            return true;
        // The word must end there, or names would be cut: in 'D'ORSAY' the inner quote is followed
        // by OR, but the S after it shows a longer word, so the quote stays text.
        for (const auto word : {QLatin1String("AND"), QLatin1String("OR")}) {
            const qsizetype end = k + word.size();
            if (end <= s_.size() && QStringView(s_).mid(k, word.size()).compare(word, Qt::CaseInsensitive) == 0
                && (end == s_.size() || !isWordPart(s_[end])))
                return true;
        }
        return false;
    }

    // Called with i_ on the opening quote and leaves it behind the closing one. Quotes are undone
    // in the value: 'O''NEIL' and 'O'NEIL' both give O'NEIL, and '' gives the empty text.
    Token readString()
    {
        const int pos = static_cast<int>(i_) + 1;
        ++i_; // opening quote
        QString value;
        while (i_ < s_.size()) {
            const QChar c = s_[i_];
            if (c != QLatin1Char('\'')) {
                value.append(c);
                ++i_;
                continue;
            }
            // Tested before closesHere, otherwise the first quote of a pair standing before ')' or
            // AND could be judged by what follows it.
            if (i_ + 1 < s_.size() && s_[i_ + 1] == QLatin1Char('\'')) { // a doubled quote is one quote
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
        // Reached when the text runs out before a closing quote; the position is that of the
        // opening quote, where the mistake can be found.
        throw FilterError(QStringLiteral("Unterminated string constant in filter expression%1.")
                              .arg(positionText(pos))
                              .toStdString());
    }

    // A reference, not a copy: the text must outlive the tokenizer.
    const QString& s_;
    qsizetype i_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Parser: or := and (OR and)*; and := not (AND not)*; not := NOT not | primary;
// primary := '(' or ')' | FIELD op value

bool isKeyword(const Token& t, QLatin1String word)
{
    // Only word tokens qualify, so the quoted text 'AND' is never a keyword.
    return t.kind == Token::Kind::Word && t.text.compare(word, Qt::CaseInsensitive) == 0;
}

QString describe(const Token& t)
{
    // The End token has no text and would otherwise show as an empty pair of quotes.
    if (t.kind == Token::Kind::End)
        return QStringLiteral("end of text");
    return QLatin1Char('\'') + t.text + QLatin1Char('\'');
}

// Builds the tree from the tokens, one method for each rule of the grammar above. Each method
// leaves k_ on the first token it did not use, and the first error throws and ends the parse.
// Field names are not checked here; they are resolved when the SQL is built.
class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : t_(std::move(tokens)) { }

    NodePtr run()
    {
        NodePtr root = parseOr();
        // parseOr stops at the first token it cannot use, so anything left means a malformed text:
        // in A=1 B=2 that is B. A stray ')' gets its own message.
        if (peek().kind != Token::Kind::End) {
            if (peek().kind == Token::Kind::RightParen)
                failFormed(QStringLiteral("')' without '('"), peek().position);
            failFormed(QStringLiteral("expected AND, OR or the end, found %1").arg(describe(peek())), peek().position);
        }
        return root;
    }

private:
    // Clamped to the last token, End, so looking ahead is possible at any place. The references
    // from peek and take stay valid because t_ is not changed while parsing.
    const Token& peek(size_t ahead = 0) const { return t_[std::min(k_ + ahead, t_.size() - 1)]; }
    const Token& take() { return t_[std::min(k_++, t_.size() - 1)]; }

    NodePtr combine(Node::Kind kind, std::vector<NodePtr> parts)
    {
        // A single part is passed up unchanged, so an And or Or node has at least two children and
        // a lone comparison stays a bare Compare.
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
        // OR directly before an operator is a field name, not the keyword: in A=1 OR OR=2 the
        // first joins and the second is compared.
        while (isKeyword(peek(), QLatin1String("OR")) && peek(1).kind != Token::Kind::Op) {
            take();
            parts.push_back(parseAnd());
        }
        return combine(Node::Kind::Or, std::move(parts));
    }

    // Called from parseOr for each operand, which makes AND bind tighter: A=1 OR B=2 AND C=3
    // becomes Or(A, And(B, C)).
    NodePtr parseAnd()
    {
        std::vector<NodePtr> parts{parseNot()};
        while (isKeyword(peek(), QLatin1String("AND")) && peek(1).kind != Token::Kind::Op) {
            take();
            parts.push_back(parseNot());
        }
        return combine(Node::Kind::And, std::move(parts));
    }

    // Parentheses and NOTs nest by recursion; a bound keeps a pathological text from exhausting
    // the stack (here and in the SQL builder, which follows the same tree).
    static constexpr int kMaxDepth = 200;

    // Counts one level for the lifetime of a parseNot call, so operands side by side do not add
    // up. If the constructor throws, the destructor does not run and the count stays raised, which
    // is harmless as the parse is over.
    struct DepthGuard {
        int& depth;
        DepthGuard(int& d, int position) : depth(d)
        {
            if (++depth > kMaxDepth)
                failFormed(QStringLiteral("nested more than %1 levels deep").arg(kMaxDepth), position);
        }
        ~DepthGuard() { --depth; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
    };

    NodePtr parseNot()
    {
        // Every parenthesis and every NOT comes through parseNot, so this one guard covers both:
        // A=1 alone is level 1, ((A=1)) reaches 3.
        const DepthGuard guard(depth_, peek().position);
        // A word followed by an operator is a field, even one named NOT.
        if (isKeyword(peek(), QLatin1String("NOT")) && peek(1).kind != Token::Kind::Op) {
            take();
            auto node = std::make_shared<Node>();
            node->kind = Node::Kind::Not;
            // Takes the next operand only, not the rest of the AND: NOT A=1 AND B=2 negates just
            // A=1.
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
            // Parentheses leave no node of their own; the shape of the tree already holds the
            // grouping.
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
            failFormed(
                QStringLiteral("expected a comparison operator after '%1', found %2").arg(field.text, describe(peek())),
                peek().position);
        const Token op = take();
        auto node = std::make_shared<Node>();
        node->kind = Node::Kind::Compare;
        node->field = field.text;
        node->fieldPosition = field.position;
        node->opText = op.text;
        // The last branch needs no test because the tokenizer produces exactly these six
        // operators.
        node->op = op.text == QLatin1String("=") ? CompareOp::Equal
            : op.text == QLatin1String("<>")     ? CompareOp::NotEqual
            : op.text == QLatin1String("<")      ? CompareOp::Less
            : op.text == QLatin1String("<=")     ? CompareOp::LessOrEqual
            : op.text == QLatin1String(">")      ? CompareOp::Greater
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
            // One star is taken off: 'AB*' is the prefix AB, 'AB**' the prefix AB*, and a star
            // further inside stays text. '*' alone leaves an empty prefix.
            if (lit.text.endsWith(QLatin1Char('*'))) {
                lit.prefix = true;
                lit.text.chop(1);
            }
            break;
        case Token::Kind::Number:
            lit.kind = FilterLiteral::Kind::Number;
            lit.text = v.text;
            break;
        // Only unquoted words come here; a quoted 'True' is a Text literal at this stage. Any
        // other word is refused, so A=B does not compare two fields.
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
    int depth_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Negation normal form: NOTs pushed down to the comparisons (De Morgan), nested Ands and Ors of
// the same kind merged. Comparisons are two-valued, so this keeps the meaning exactly.

NodePtr normalize(const NodePtr& node, bool negated)
{
    switch (node->kind) {
    case Node::Kind::Not: return normalize(node->children.front(), !negated);
    case Node::Kind::Search: return node; // made by Filter::textSearch, never parsed
    case Node::Kind::Compare: {
        if (!negated)
            return node;
        // Nodes are shared and const, so the flag is flipped in a copy; comparisons that are not
        // negated are reused as they are.
        auto copy = std::make_shared<Node>(*node);
        copy->negated = !node->negated;
        return copy;
    }
    case Node::Kind::And:
    case Node::Kind::Or: {
        // The kind swaps exactly when negated: And stays And without a NOT above it and becomes Or
        // with one, and Or the other way round.
        const Node::Kind kind = (node->kind == Node::Kind::And) != negated ? Node::Kind::And : Node::Kind::Or;
        auto out = std::make_shared<Node>();
        out->kind = kind;
        for (const NodePtr& child : node->children) {
            NodePtr part = normalize(child, negated);
            // The kinds are compared after the child is normalized, so A=1 AND NOT (B=2 OR C=3)
            // also becomes one And of three. Splicing one level is enough, because the child has
            // already merged its own.
            if (part->kind == kind)
                out->children.insert(out->children.end(), part->children.begin(), part->children.end());
            else
                out->children.push_back(std::move(part));
        }
        return out;
    }
    }
    return node;
}

// Height of the tree above its comparisons: A=1 gives 0, A=1 AND B=2 gives 1, A=1 OR B=2 AND C=3
// gives 2. A long chain of ANDs is still one level.
int levels(const Node& node)
{
    int deepest = 0;
    for (const NodePtr& child : node.children)
        deepest = std::max(deepest, levels(*child));
    return node.kind == Node::Kind::Compare ? 0 : deepest + 1;
}

} // namespace

// Expects a text with content: a blank one fails with "expected a field name, found end of text",
// so the empty filter has to be handled before the call.
NodePtr parse(const QString& text)
{
    NodePtr root = normalize(Parser(Tokenizer(text).run()).run(), false);
    // Measured on the normal form, where NOTs and needless parentheses are gone, so only real
    // changes between AND and OR count. The recursion in normalize and levels is already bounded
    // by the parser's depth limit.
    if (levels(*root) > kMaxLevels)
        throw FilterError(QStringLiteral("Filter expression incorrectly formed: AND and OR nested more than %1 "
                                         "levels deep.")
                              .arg(kMaxLevels)
                              .toStdString());
    return root;
}

} // namespace filtersyntax
} // namespace db
