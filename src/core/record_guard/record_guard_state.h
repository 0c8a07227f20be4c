#pragma once

// Program-wide state of the record-changed guard: which table asked, the texts the question shows
// and the requests the answer left for the deferred actions.

#include <QString>

#include "platform/app_state.h"

namespace core {

// The key of the table whose record changed: "STOK", "CARI", "S_HRKT" or "C_HRKT".
inline constexpr platform::Slot<QString> degisen_kayit_tablosu{"degisen_kayit_tablosu"};
// The record's first and second line as they were when the edit began and as edited.
inline constexpr platform::Slot<QString> kayit_ilk_hali_1{"kayit_ilk_hali_1"};
inline constexpr platform::Slot<QString> kayit_son_hali_1{"kayit_son_hali_1"};
inline constexpr platform::Slot<QString> kayit_ilk_hali_2{"kayit_ilk_hali_2"};
inline constexpr platform::Slot<QString> kayit_son_hali_2{"kayit_son_hali_2"};

// The user asked to add the edited record as a new one.
inline constexpr platform::Flag yeni_kayit_ekleme_istegi{"yeni_kayit_ekleme_istegi"};
// The user asked to drop the change.
inline constexpr platform::Flag kayit_duzenleme_iptal_istegi{"kayit_duzenleme_iptal_istegi"};
// The record clipboard also holds the stock card's bill of materials.
inline constexpr platform::Flag uretim_plani_da_kopyalandi{"uretim_plani_da_kopyalandi"};

// The four table keys.
inline const QString kStokKey = QStringLiteral("STOK");
inline const QString kCariKey = QStringLiteral("CARI");
inline const QString kStokHareketKey = QStringLiteral("S_HRKT");
inline const QString kCariHareketKey = QStringLiteral("C_HRKT");

} // namespace core
