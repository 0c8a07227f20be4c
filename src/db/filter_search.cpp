// The text search of a filter (Filter::textSearch) as an SQL condition. The row's text is its
// fields joined in SQL and folded by TR_FOLD, the program's own fold, in one call per reading of the
// joined text (the fold goes character by character, so folding the joined text equals joining
// the folded fields); SQLite then searches it with instr. Folding the fields by chains of SQL's
// replace() and upper() instead was measured four times slower: each replace copies the text.

#include <QStringList>
#include <algorithm>

#include "db/filter_tree.h"
#include "db/turkish.h"

namespace db {

using Node = Filter::Node;

namespace {

// `text` with every small i read the reading's way before the fold (the fold itself reads it as 'İ').
QString smallIRead(const QString& text, TextSearch::SmallI reading)
{
    if (reading == TextSearch::SmallI::Dotless)
        return QStringLiteral("replace(%1,'i','I')").arg(text);
    return text;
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
    // The fields joined by the separator, each blank as the empty text (the separators bound).
    const auto rawText = [&] {
        QStringList pieces;
        for (const QString& column : columns) {
            if (!pieces.isEmpty())
                textBinds << search.separator;
            pieces << QStringLiteral("COALESCE(%1,'')").arg(column);
        }
        return QLatin1Char('(') + pieces.join(QStringLiteral(" || ? || ")) + QLatin1Char(')');
    };
    const auto reading = [&](TextSearch::SmallI how) {
        return QStringLiteral("%1(%2)").arg(QLatin1String(turkish::kFoldFunction), smallIRead(rawText(), how));
    };
    if (readings.size() == 1) {
        text = reading(readings.front());
    } else {
        // The readings differ only where the raw text holds a small i; without one they are one text.
        const QString raw = rawText();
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
