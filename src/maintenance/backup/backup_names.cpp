/*
 * Turns a date into its folder name and checks a name typed in its place, answering with the
 * message of the first rule broken.
 */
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
        return QStringLiteral("Klasör adı boş olamaz.");
    if (QDir::isAbsolutePath(name))
        return QStringLiteral("Klasör adı bir yol değil, yalnızca ad olmalıdır.");
    // Runs before the separator check, so "a/../b" gets this message. Two dots are refused even
    // inside a name such as "a..b", while a single leading dot, as in ".a", passes.
    if (name.contains(QLatin1String("..")) || name == QLatin1String("."))
        return QStringLiteral("Klasör adında \"..\" bulunamaz.");
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return QStringLiteral("Klasör adında \"/\" ya da \"\\\" bulunamaz.");
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[') || c == QLatin1Char(']'))
            return QStringLiteral("Klasör adında *, ?, [ ya da ] bulunamaz.");
        if (c == QLatin1Char(':') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('"')
            || c == QLatin1Char('|'))
            return QStringLiteral("Klasör adında :, <, >, \" ya da | bulunamaz.");
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("Klasör adında denetim karakteri bulunamaz.");
    }
    // The name is accepted exactly as typed: only the emptiness test trims, so spaces around it
    // remain.
    return std::nullopt;
}

} // namespace maintenance
