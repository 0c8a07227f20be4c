#include "accounts/depot_names.h"

namespace accounts {

bool fire_deposu_mu(const QString& name)
{
    const QString two = name.left(2);
    const QString three = name.left(3);
    const QString four = name.left(4);
    return two == QStringLiteral("F-") || three == QStringLiteral("FR-") || four == QStringLiteral("FİRE")
        || four == QStringLiteral("Fire") || four == QStringLiteral("fire");
}

} // namespace accounts
