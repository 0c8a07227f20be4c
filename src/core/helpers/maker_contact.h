#pragma once

// The maker's addresses that the help and advice texts name.

#include <QString>

namespace core {

inline QString makerWebAddress()
{
    return QStringLiteral("www.vorkantis.com.tr");
}

inline QString makerVideoAddress()
{
    return QStringLiteral("video.vorkantis.com.tr");
}

inline QString makerSupportEmail()
{
    return QStringLiteral("destek@vorkantis.com.tr");
}

} // namespace core
