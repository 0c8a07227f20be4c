#include "accounts/finder_text.h"

#include <algorithm>

#include "db/turkish.h"

namespace accounts {

namespace {

QString asciiUpper(QString text)
{
    for (QChar& c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return text;
}

const QChar kDotlessI(0x0131);
const QChar kDottedCapitalI(0x0130);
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
    const QString text = QString(typed).replace(kDotlessI, QLatin1Char('I'));
    if (text.isEmpty())
        return {};
    if (!text.contains(QLatin1Char('i')))
        return {db::turkish::upper(text)};
    return {db::turkish::upper(QString(text).replace(QLatin1Char('i'), kDottedCapitalI)),
            db::turkish::upper(QString(text).replace(QLatin1Char('i'), QLatin1Char('I')))};
}

bool finderTextMatches(const QString& rowText, const QString& typed)
{
    const QStringList texts = finderSearchTexts(typed);
    return texts.isEmpty()
        || std::any_of(texts.begin(), texts.end(), [&](const QString& text) { return rowText.contains(text); });
}

db::Filter finderSearchCondition(const QString& typed)
{
    db::TextSearch search;
    search.fields = {QStringLiteral("CARIKODU"), QStringLiteral("ADI"), QStringLiteral("SOYADI"),
                     QStringLiteral("TICARIUNVANI"), QStringLiteral("GRUBU")};
    search.separator = kSeparator;
    search.readings = {db::TextSearch::SmallI::Dotless};
    search.anyOf = finderSearchTexts(typed);
    return db::Filter::textSearch(search);
}

} // namespace accounts
