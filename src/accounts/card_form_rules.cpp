/*
 * Turns card data into what the screen shows or opens: a light, a stamped note, a checked web
 * address, and a warning when no account exists. The functions keep no state between calls; only
 * the last two query the database.
 */
#include "accounts/card_form_rules.h"

#include <QRegularExpression>

#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "db/field_format.h"
#include "db/table.h"
#include "ui/messages.h"

namespace accounts {

Indicator indicatorOf(bool blackListed, const QString& performance)
{
    Indicator indicator;
    const bool troubled = performance == QStringLiteral("Sorunlu");
    // Red is tested first, so a black-listed account stays red even when its performance is
    // "Kaliteli".
    if (blackListed || troubled)
        indicator.light = QualityLight::Red;
    else if (performance == QStringLiteral("Kaliteli"))
        indicator.light = QualityLight::Lime;
    indicator.blackListBoxShown = blackListed || troubled;
    return indicator;
}

QString stampedNote(const QDateTime& now, const QString& user, const QString& previous)
{
    return db::format::dateText(now.date()) + QStringLiteral(" ") + db::format::timeText(now.time())
        + QStringLiteral("[") + user + QStringLiteral("]: ") + QStringLiteral("\n\n") + previous;
}

QUrl webAddressUrl(const QString& web)
{
    const QString text = web.trimmed();
    if (text.isEmpty())
        return {};
    // A scheme ("javascript:", "file:", "mailto:") is a name and a colon not followed by a port.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d)"));
    const bool hasScheme = scheme.match(text).hasMatch();
    const QUrl url(hasScheme ? text : QStringLiteral("http://") + text, QUrl::StrictMode);
    const QString name = url.scheme().toLower();
    // The scheme is checked on the parsed URL, so the pattern above only decides about the prefix.
    if (!url.isValid() || url.host().isEmpty() || (name != QStringLiteral("http") && name != QStringLiteral("https")))
        return {};
    return url;
}

bool accountsExist(core::TData&)
{
    return scalar(QStringLiteral("SELECT 1 FROM cari LIMIT 1")).isValid();
}

bool refusedWithoutAccounts(core::TData& data)
{
    if (accountsExist(data))
        return false;
    ui::messages().warning(QStringLiteral("Bilgi"),
                           QStringLiteral("Hiç Cari Kaydınız Yok! Lütfen Önce Cari Kaydınızı Yapınız."));
    return true;
}

} // namespace accounts
