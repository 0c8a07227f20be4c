#include "maintenance/backup/backup_names.h"

#include <QDir>

#include "core/helpers/date_texts.h"

namespace maintenance {

QString dayFolderName(const QDate& date)
{
    return core::tarihi_klasor_adina_cevir(date);
}

std::optional<QString> typedFolderNameRefusal(const QString& name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("empty name");
    if (QDir::isAbsolutePath(name))
        return QStringLiteral("absolute path");
    if (name.contains(QLatin1String("..")) || name == QLatin1String("."))
        return QStringLiteral("parent or current folder");
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return QStringLiteral("path separator");
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[') || c == QLatin1Char(']'))
            return QStringLiteral("wildcard");
        if (c == QLatin1Char(':') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('"')
            || c == QLatin1Char('|'))
            return QStringLiteral("character not allowed in folder names");
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("control character");
    }
    return std::nullopt;
}

} // namespace maintenance
