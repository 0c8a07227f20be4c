#pragma once

// Program-wide flags, options and values the stock rules read. Writers of stock movements and the
// stock screens set the flags (with platform::FlagGuard) around what they do.

#include <QDate>
#include <QString>

#include "platform/app_state.h"

#include "core/rights/rights.h"
#include "core/settings/settings_globals.h"

namespace stock {

// Screens that are showing.
inline constexpr platform::Flag stok_hareket_formu_acik{"stok_hareket_formu_acik"};
inline constexpr platform::Flag stok_karti_acik{"stok_karti_acik"};
inline constexpr platform::Flag stok_barkod_formu_acik{"stok_barkod_formu_acik"};
inline constexpr platform::Flag fire_formu_acik{"fire_formu_acik"};
// The branch-transfer screen is open: one flag with the settings rules, which know it by that name.
inline constexpr platform::Flag transfer_formu_acik = core::transfer_ekrani_acik;
inline constexpr platform::Flag devir_islemi_acik{"devir_islemi_acik"};
inline constexpr platform::Flag stok_listesi_acik{"stok_listesi_acik"};

// Who is writing.
inline constexpr platform::Flag otomatik_sh_ekleme{"otomatik_sh_ekleme"};
inline constexpr platform::Flag otomatik_sh_silme{"otomatik_sh_silme"};
inline constexpr platform::Flag silme_onayi_sorma{"silme_onayi_sorma"};
inline constexpr platform::Flag sh_programdan_duzenleniyor{"sh_programdan_duzenleniyor"};
inline constexpr platform::Flag karsilik_hesabini_durdur{"karsilik_hesabini_durdur"};
inline constexpr platform::Flag kur_aramasini_durdur{"kur_aramasini_durdur"};
inline constexpr platform::Flag kur_gosterimini_durdur{"kur_gosterimini_durdur"};
inline constexpr platform::Flag stok_programdan_duzenleniyor{"stok_programdan_duzenleniyor"};
inline constexpr platform::Flag stok_kullanici_damgasiz{"stok_kullanici_damgasiz"};
inline constexpr platform::Flag alt_miktar_siliniyor{"alt_miktar_siliniyor"};
inline constexpr platform::Flag siparis_miktarlari_yaziliyor{"siparis_miktarlari_yaziliyor"};
inline constexpr platform::Flag toplu_fiyat_guncelleniyor{"toplu_fiyat_guncelleniyor"};

// Scrap modes of the variant view.
inline constexpr platform::Flag fire_depolarini_gizle{"fire_depolarini_gizle"};
inline constexpr platform::Flag sadece_fire_depolari{"sadece_fire_depolari"};

// Program options the stock rules read (fields of prg_ayar; the program-options loader copies
// them here at start and after the options are saved).
inline constexpr platform::Flag ortalama_alis_fiyati_yaz{"prg_ayar.LOGICAL8"};
inline constexpr platform::Flag sifir_varyantlar_silinmesin{"prg_ayar.LOGICAL64"};
inline constexpr platform::Flag eksiye_dusenleri_uyar{"prg_ayar.LOGICAL65"};
// Captions of the variant fields (ALPHA5 .. ALPHA9 of prg_ayar).
inline constexpr platform::Slot<QString> depo_basligi{"prg_ayar.ALPHA5"};
inline constexpr platform::Slot<QString> parti_basligi{"prg_ayar.ALPHA6"};
inline constexpr platform::Slot<QString> renk_basligi{"prg_ayar.ALPHA7"};
inline constexpr platform::Slot<QString> renk_kodu_basligi{"prg_ayar.ALPHA8"};
inline constexpr platform::Slot<QString> beden_basligi{"prg_ayar.ALPHA9"};

// The date range of the branch transfer screen (its two date edits) while it is showing.
inline constexpr platform::Slot<QDate> transfer_baslangic_tarihi{"DateEdit_gon_baslangic"};
inline constexpr platform::Slot<QDate> transfer_bitis_tarihi{"DateEdit_gon_bitis"};

// The logged-in user as the main form shows it (empty when nobody is logged in).
// The logged-in user is the one the rights know (core/rights/rights.h).
inline constexpr platform::Slot<QString> kullanici_adi = core::kullanici_adi;

inline bool isSet(platform::Flag flag) { return platform::appState().flag(flag); }

} // namespace stock
