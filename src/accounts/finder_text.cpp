#include "accounts/finder_text.h"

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

} // namespace

QString finderRowText(const QStringList& fields)
{
    QStringList upper;
    upper.reserve(fields.size());
    for (const QString& field : fields)
        upper << asciiUpper(field);
    // No lower-case "i" is left: the stored i, ı and I all end as "I", a stored "İ" stays "İ".
    return db::turkish::upper(upper.join(QStringLiteral(" æ# ")).replace(kDotlessI, QLatin1Char('I')));
}

bool finderTextMatches(const QString& rowText, const QString& typed)
{
    const QString text = QString(typed).replace(kDotlessI, QLatin1Char('I'));
    if (text.isEmpty())
        return true;
    if (!text.contains(QLatin1Char('i')))
        return rowText.contains(db::turkish::upper(text));
    const QString dotted = db::turkish::upper(QString(text).replace(QLatin1Char('i'), kDottedCapitalI));
    const QString plain = db::turkish::upper(QString(text).replace(QLatin1Char('i'), QLatin1Char('I')));
    return rowText.contains(dotted) || rowText.contains(plain);
}

} // namespace accounts
