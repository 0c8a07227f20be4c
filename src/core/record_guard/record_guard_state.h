#pragma once

// Program-wide state of the record-changed guard: which table asked (the deferred actions read it)
// and the record clipboard's flag.

#include <QString>

#include "platform/app_state.h"

namespace core {

// The key of the table whose record changed: "STOK", "CARI", "S_HRKT" or "C_HRKT".
KV_VALUE(QString, degisen_kayit_tablosu);
// The record clipboard also holds the stock card's bill of materials.
KV_FLAG(uretim_plani_da_kopyalandi);

// The four table keys.
inline const QString kStokKey = QStringLiteral("STOK");
inline const QString kCariKey = QStringLiteral("CARI");
inline const QString kStokHareketKey = QStringLiteral("S_HRKT");
inline const QString kCariHareketKey = QStringLiteral("C_HRKT");

} // namespace core
