#pragma once

#include <QByteArrayView>
#include <QString>

namespace accounts {

// A scrap depot's name begins with "F-" or "FR-" (first two or three characters) or with
// "FİRE", "Fire" or "fire" (first four characters); the comparison is exact. The one rule for
// the depot name lists, the stock balances and the invoice lines.
bool fire_deposu_mu(const QString& depotName);
// The same for a name as stored (its UTF-8 bytes), without decoding it.
bool isScrapDepotName(QByteArrayView utf8);

} // namespace accounts
