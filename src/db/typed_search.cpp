/*
 * Turns a typed search text into no, one or two upper-cased candidates and looks for them in a row
 * text that the caller has already folded.
 */
#include "db/typed_search.h"

#include <algorithm>

#include "db/turkish.h"

namespace db {

namespace {

const QChar kDotlessSmallI(0x0131);  // ı
const QChar kDottedCapitalI(0x0130); // İ

QString replaced(QString text, QChar from, QChar to)
{
    return text.replace(from, to);
}

} // namespace

QStringList typedSearchTexts(const QString& typed)
{
    const QString text = replaced(typed, kDotlessSmallI, QLatin1Char('I'));
    if (text.isEmpty())
        return {};
    if (!text.contains(QLatin1Char('i')))
        return {turkish::upper(text)};
    // All i letters change together within one candidate: "ilik" gives "İLİK" and "ILIK", while a
    // text without i needs a single candidate.
    return {turkish::upper(replaced(text, QLatin1Char('i'), kDottedCapitalI)),
            turkish::upper(replaced(text, QLatin1Char('i'), QLatin1Char('I')))};
}

bool typedSearchMatches(const QString& foldedRowText, const QString& typed)
{
    const QStringList texts = typedSearchTexts(typed);
    return texts.isEmpty()
        || std::any_of(texts.begin(), texts.end(), [&](const QString& text) { return foldedRowText.contains(text); });
}

} // namespace db
