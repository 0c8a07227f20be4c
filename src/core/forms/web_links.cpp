#include "core/forms/web_links.h"

#include "ui/open_file.h"

namespace core {

QString programQuery()
{
    return QStringLiteral("prg=kv&ver=501");
}

bool isAllowedAddress(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")
        || scheme == QLatin1String("file");
}

bool openAddress(const QUrl& url)
{
    return isAllowedAddress(url) && ui::openWithDesktop(url);
}

bool openWebAddress(const QString& address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return false;
    // "www.site.com" has no scheme; "site.com:8080/x" would parse "site.com" as one, so only a
    // "scheme://" or "mailto:" start counts as the address's own.
    const bool ownScheme =
        text.contains(QLatin1String("://")) || text.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
    return openAddress(QUrl(ownScheme ? text : QStringLiteral("http://") + text, QUrl::StrictMode));
}

} // namespace core
