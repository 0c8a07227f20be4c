/*
 * Prepares account rows and typed text for a "contains" search. The test in memory and the SQL
 * condition share the separator and the list of typed texts, which keeps their results alike.
 */
#include "accounts/finder_text.h"

#include "db/turkish.h"
#include "db/typed_search.h"

namespace accounts {

namespace {

QString asciiUpper(QString text)
{
    // Shifts only a to z, so "ilgi" becomes "ILGI" before Turkish upper-casing could turn its i
    // into "İ"; letters such as "ş" wait for that later step.
    for (QChar& c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return text;
}

const QChar kDotlessI(0x0131);
const QString kSeparator = QStringLiteral(" æ# ");

} // namespace

QString finderRowText(const QStringList& fields)
{
    QStringList upper;
    upper.reserve(fields.size());
    for (const QString& field : fields)
        upper << asciiUpper(field);
    // No lower-case "i" is left: the stored i, ı and I all end as "I", a stored "İ" stays "İ".
    return db::turkish::upper(upper.join(kSeparator).replace(kDotlessI, QLatin1Char('I')));
}

QStringList finderSearchTexts(const QString& typed)
{
    return db::typedSearchTexts(typed);
}

bool finderTextMatches(const QString& rowText, const QString& typed)
{
    return db::typedSearchMatches(rowText, typed);
}

db::Filter finderSearchCondition(const QString& typed)
{
    db::TextSearch search;
    // The order must match the fields given to finderRowText, or the two row texts would differ.
    search.fields = {QStringLiteral("CARIKODU"), QStringLiteral("ADI"), QStringLiteral("SOYADI"),
                     QStringLiteral("TICARIUNVANI"), QStringLiteral("GRUBU")};
    search.separator = kSeparator;
    search.readings = {db::TextSearch::SmallI::Dotless};
    search.anyOf = finderSearchTexts(typed);
    return db::Filter::textSearch(search);
}

} // namespace accounts
