#pragma once

// The maker's addresses and the one way the program hands an address to the desktop: through the
// desktop URL service (platform::fileOpener), and only for http, https, mailto and file addresses.
// No shell command or process is ever built from an address.

#include <QString>
#include <QUrl>

#include "core/helpers/maker_contact.h"

namespace core {

// The same addresses as the footer line and the help texts.
inline const QString kMakerSite = core::makerWebAddress();
inline const QString kMakerVideoSite = core::makerVideoAddress();
inline const QString kMakerMail = core::makerSupportEmail();

// The query keys that identify the program in a web request: "prg=kv&ver=501".
QString programQuery();

// True for the schemes the program hands on: http, https, mailto and file.
bool isAllowedAddress(const QUrl& url);

// Hands the address to the desktop; false for a refused scheme or when the desktop refuses.
bool openAddress(const QUrl& url);

// A web address as the maker or the user writes it ("www.site.com/page"): "http://" goes in front
// when it names no scheme of its own.
bool openWebAddress(const QString& address);

} // namespace core
