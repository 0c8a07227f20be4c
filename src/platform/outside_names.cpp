/*
 * Tests texts character by character, without touching the disk, before they become part of a
 * path; fileInFolder joins folder and name only once isPlainFileName has accepted the name.
 */
#include "platform/outside_names.h"

#include <QDir>

namespace platform {

bool isUuid(const QString& text)
{
    if (text.size() != 36)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // The dashes at 8, 13, 18 and 23 split the 36 characters into groups of 8, 4, 4, 4 and 12.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-')
                return false;
        } else if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) {
            return false;
        }
    }
    return true;
}

bool isPlainFileName(const QString& name)
{
    // Trimming "a.txt " shortens it, so the comparison refuses it.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.trimmed() != name)
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

std::optional<QString> fileInFolder(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || !isPlainFileName(name))
        return std::nullopt;
    return QDir(folder).filePath(name);
}

} // namespace platform
