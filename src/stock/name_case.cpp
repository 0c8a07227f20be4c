/*
 * Cycles a name through upper, lower and title case, with the button's caption as the only state
 * carried between steps.
 */
#include "stock/name_case.h"

#include "db/turkish.h"

namespace stock {

QString turkishTitleCase(const QString& text)
{
    QString result = db::turkish::lower(text);
    // Only a blank starts a new word, so "ALİ-CAN" ends as "Ali-can".
    for (qsizetype i = 0; i < result.size(); ++i)
        if (i == 0 || result.at(i - 1) == QLatin1Char(' '))
            result.replace(i, 1, db::turkish::upper(result.mid(i, 1)));
    return result;
}

NameCaseStep nameCaseStep(const QString& caption, const QString& name)
{
    if (caption == QLatin1String("a"))
        return {db::turkish::lower(name), QStringLiteral("-")};
    if (caption == QLatin1String("-"))
        return {turkishTitleCase(name), QStringLiteral("A")};
    return {db::turkish::upper(name), QStringLiteral("a")};
}

} // namespace stock
