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
inline constexpr platform::Flag stok_hareket_raporu_acik{"stok_hareket_raporu_acik"};
inline constexpr platform::Flag envanter_raporu_acik{"envanter_raporu_acik"};
// The code-table forms of the card (groups, units, types, wholesalers, qualities).
inline constexpr platform::Flag stok_grup_formu_acik{"stok_grup_formu_acik"};
inline constexpr platform::Flag stok_birim_formu_acik{"stok_birim_formu_acik"};
inline constexpr platform::Flag stok_tur_formu_acik{"stok_tur_formu_acik"};
inline constexpr platform::Flag toptanci_formu_acik{"toptanci_formu_acik"};
inline constexpr platform::Flag stok_kalite_formu_acik{"stok_kalite_formu_acik"};
// Screens of production and instalments: while one shows, the stock card offers no barcode label
// (the label tables would close their table groups).
inline constexpr platform::Flag uretim_listesi_acik{"uretim_listesi_acik"};
inline constexpr platform::Flag uretim_formu_acik{"uretim_formu_acik"};
inline constexpr platform::Flag taksitli_satis_acik{"taksitli_satis_acik"};
inline constexpr platform::Flag taksitli_alis_acik{"taksitli_alis_acik"};
inline constexpr platform::Flag taksit_listesi_acik{"taksit_listesi_acik"};
inline constexpr platform::Flag taksit_hareket_raporu_acik{"taksit_hareket_raporu_acik"};

// Requests between the stock screens.
// The stock card was opened by the finder's new-stock button: it inserts a card at once, and the
// key of the card posted meanwhile is left in yeni_stokno.
inline constexpr platform::Flag stok_bul_yeni_stok_istegi{"stok_bul_yeni_stok_istegi"};
inline constexpr platform::Slot<qint64> yeni_stokno{"yeni_stokno"};
// The stock finder closed with a choice (the chosen card is the current row of Data.stok_2).
inline constexpr platform::Flag stok_secildi{"stok_secildi"};
// The movement form is opened from the stock card.
inline constexpr platform::Flag yeni_stok_hareketi_istegi{"yeni_stok_hareketi_istegi"};
// The movement report opens on the current card, respectively on its scrap movements.
inline constexpr platform::Flag secili_stokun_hareketleri{"secili_stokun_hareketleri"};
inline constexpr platform::Flag fire_hareketleri_goster{"fire_hareketleri_goster"};
// The stock card's currency controls are being set by the program (its check box does not react).
inline constexpr platform::Flag doviz_gorunumu_ayarlaniyor{"doviz_gorunumu_ayarlaniyor"};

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
