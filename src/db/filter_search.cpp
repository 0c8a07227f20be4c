// The text search of a filter (Filter::textSearch) as an SQL condition. A field's fold is written
// with SQL's own functions when its characters allow: upper() upper-cases ASCII letters only (and
// leaves every other character as it is, also in a build with ICU once the letters below are
// replaced), so a text of printable ASCII needs its small i written as 'İ' (or 'I') first, and a
// text that also holds Turkish letters has those replaced one by one. Any other character (é, ß,
// Greek, a tab) sends the field to TR_FOLD, the program's own fold, which is then called for that
// field of that row only.

#include <QStringList>
#include <algorithm>
#include <functional>

#include "db/filter_tree.h"
#include "db/turkish.h"

namespace db {

using Node = Filter::Node;

namespace {

// The small letters whose fold SQL writes by replace(); each folds to the capital beside it.
constexpr std::pair<char16_t, char16_t> kTurkishLetters[] = {
    {u'ç', u'Ç'}, {u'ğ', u'Ğ'}, {u'ı', u'I'}, {u'ö', u'Ö'}, {u'ş', u'Ş'},
    {u'ü', u'Ü'}, {u'â', u'Â'}, {u'î', u'Î'}, {u'û', u'Û'},
};

// A constant of this file as an SQL literal (none holds a quote; doubled all the same).
QString literal(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// GLOB patterns of a text holding a character outside printable ASCII, resp. outside printable
// ASCII and the Turkish letters (small and capital).
const QString& notAscii()
{
    static const QString pattern = literal(QStringLiteral("*[^ -~]*"));
    return pattern;
}

const QString& notAsciiOrTurkish()
{
    static const QString pattern = [] {
        QString letters;
        for (const auto& [small, capital] : kTurkishLetters) {
            letters += QChar(small);
            letters += QChar(capital);
        }
        letters += QChar(u'İ');
        return literal(QStringLiteral("*[^ -~") + letters + QStringLiteral("]*"));
    }();
    return pattern;
}

// `text` with every small i read the reading's way before the fold.
QString smallIRead(const QString& text, TextSearch::SmallI reading)
{
    if (reading == TextSearch::SmallI::Dotless)
        return QStringLiteral("replace(%1,'i','I')").arg(text);
    return QStringLiteral("replace(%1,%2)")
        .arg(text, literal(QStringLiteral("i")) + QLatin1Char(',') + literal(QString(QChar(u'İ'))));
}

// The fold of one field's text (never NULL) under a reading.
QString foldedField(const QString& column, TextSearch::SmallI reading)
{
    const QString text = QStringLiteral("COALESCE(%1,'')").arg(column);
    QString turkish = smallIRead(text, reading);
    for (const auto& [small, capital] : kTurkishLetters)
        turkish = QStringLiteral("replace(%1,%2,%3)")
                      .arg(turkish, literal(QString(QChar(small))), literal(QString(QChar(capital))));
    const QString ascii = reading == TextSearch::SmallI::Dotless ? text : smallIRead(text, reading);
    const QString other = reading == TextSearch::SmallI::Dotless ? smallIRead(text, reading) : text;
    return QStringLiteral("(CASE WHEN NOT (%1 GLOB %2) THEN upper(%3) WHEN NOT (%1 GLOB %4) THEN upper(%5) "
                          "ELSE %6(%7) END)")
        .arg(text, notAscii(), ascii, notAsciiOrTurkish(), turkish, QLatin1String(turkish::kFoldFunction), other);
}

} // namespace

QString textSearchSql(const TextSearch& search, const FilterColumnResolver& resolve, QVariantList& binds)
{
    if (search.anyOf.isEmpty())
        return QStringLiteral("1");
    std::vector<TextSearch::SmallI> readings;
    for (TextSearch::SmallI how : search.readings)
        if (std::find(readings.begin(), readings.end(), how) == readings.end())
            readings.push_back(how);
    if (search.fields.isEmpty() || readings.empty())
        throw FilterError("A text search names no field or no reading.");
    QStringList columns;
    for (const QString& field : search.fields) {
        const std::optional<FilterColumn> column = resolve ? resolve(field) : std::nullopt;
        if (!column)
            throw FilterError(QStringLiteral("Filter names the unknown field '%1'.").arg(field).toStdString());
        if (column->type != FieldType::Alpha && column->type != FieldType::Memo)
            throw FilterError(QStringLiteral("The field %1 is not a text field and cannot be searched as text.")
                                  .arg(field)
                                  .toStdString());
        columns << column->sqlName;
    }
    // The row's text: its SQL and the values of its placeholders, in order.
    QString text;
    QVariantList textBinds;
    const auto joinFields = [&](const std::function<QString(const QString&)>& piece, const QString& separator) {
        QStringList pieces;
        for (const QString& column : columns) {
            if (!pieces.isEmpty())
                textBinds << separator;
            pieces << piece(column);
        }
        return QLatin1Char('(') + pieces.join(QStringLiteral(" || ? || ")) + QLatin1Char(')');
    };
    const auto reading = [&](TextSearch::SmallI how) {
        const QString separator = how == TextSearch::SmallI::Dotless
            ? turkish::fold(QString(search.separator).replace(QLatin1Char('i'), QLatin1Char('I')))
            : turkish::fold(search.separator);
        return joinFields([how](const QString& column) { return foldedField(column, how); }, separator);
    };
    if (readings.size() == 1) {
        text = reading(readings.front());
    } else {
        // The readings differ only where the raw text holds a small i; without one they are one text.
        const QString raw = joinFields(
            [](const QString& column) { return QStringLiteral("COALESCE(%1,'')").arg(column); }, search.separator);
        QStringList copies;
        for (TextSearch::SmallI how : readings) {
            if (!copies.isEmpty())
                textBinds << turkish::fold(search.separator);
            copies << reading(how);
        }
        const QString single = reading(TextSearch::SmallI::Dotted);
        text = QStringLiteral("(CASE WHEN instr(%1,'i') > 0 THEN %2 ELSE %3 END)")
                   .arg(raw, copies.join(QStringLiteral(" || ? || ")), single);
    }
    QStringList tests;
    for (const QString& value : search.anyOf) {
        binds += textBinds;
        binds << value;
        tests << QStringLiteral("instr(%1, ?) > 0").arg(text);
    }
    return QLatin1Char('(') + tests.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

Filter Filter::textSearch(const TextSearch& search)
{
    Filter filter;
    if (search.anyOf.isEmpty())
        return filter;
    auto node = std::make_shared<Node>();
    node->kind = Node::Kind::Search;
    node->search = std::make_shared<const TextSearch>(search);
    QStringList values;
    for (const QString& value : search.anyOf)
        values << quoteFilterText(value);
    filter.text_ =
        QStringLiteral("(%1) ~ %2").arg(search.fields.join(QLatin1Char('+')), values.join(QStringLiteral(" | ")));
    filter.root_ = std::move(node);
    return filter;
}

} // namespace db
