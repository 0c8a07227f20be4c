#pragma once

#include <QString>

namespace accounts {

// A scrap depot's name begins with "F-" or "FR-" (first two or three characters) or with
// "FİRE", "Fire" or "fire" (first four characters); the comparison is exact.
bool fire_deposu_mu(const QString& depotName);

} // namespace accounts
