#pragma once

#include <QStringList>

namespace core {

// The 81 provinces of Turkey in upper case, in Turkish alphabetical order (the choices of E_IL).
const QStringList& turkishProvinces();

} // namespace core
