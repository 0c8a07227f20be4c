#pragma once

// Program-wide flags and values read and set by the account, movement, balance and currency
// rules. Screens set their open flags; program writers set the waivers around their own writes.

#include <QDate>
#include <QString>

#include "platform/app_state.h"

namespace accounts {

using platform::Flag;
using platform::Slot;

// Screens that are shown (hand-entry checks run only while they are open).
inline constexpr Flag c_hrkt_F_acik{"c_hrkt_F_acik"};          // account movement screen
inline constexpr Flag c_kart_F_acik{"c_kart_F_acik"};          // account card
inline constexpr Flag c_bky_F_acik{"c_bky_F_acik"};            // balance card
inline constexpr Flag d_brm_F_acik{"d_brm_F_acik"};            // currency card
inline constexpr Flag webtransfer_F_acik{"webtransfer_F_acik"};  // branch / web-shop transfer
inline constexpr Flag devir_F_acik{"devir_F_acik"};            // year-end carry-over

// The date range of the branch / web-shop transfer screen (both days included).
inline constexpr Slot<QDate> webtransfer_baslangic_tarihi{"webtransfer_baslangic_tarihi"};
inline constexpr Slot<QDate> webtransfer_bitis_tarihi{"webtransfer_bitis_tarihi"};

// Waivers of the rights for the program's own writes.
inline constexpr Flag ch_ekleme_serbest{"ch_ekleme_serbest"};
inline constexpr Flag ch_duzenleme_serbest{"ch_duzenleme_serbest"};
inline constexpr Flag ch_silme_serbest{"ch_silme_serbest"};
inline constexpr Flag ch_sormadan_sil{"ch_sormadan_sil"};      // program delete: no confirmation
inline constexpr Flag cb_ekleme_serbest{"cb_ekleme_serbest"};
inline constexpr Flag cb_duzenleme_serbest{"cb_duzenleme_serbest"};
inline constexpr Flag cb_silme_serbest{"cb_silme_serbest"};
inline constexpr Flag c_duzenleme_serbest{"c_duzenleme_serbest"};  // DATE2 written by the movements

// Bulk writers stop the recompute after each movement and run it once themselves.
inline constexpr Flag bakiye_guncellemesini_durdur{"bakiye_guncellemesini_durdur"};
// The recompute is writing a balance row (no user stamp, no card questions).
inline constexpr Flag bakiye_yeniden_hesaplaniyor{"bakiye_yeniden_hesaplaniyor"};

// The two silencers of the movement reactions: the counter-value after a rate change and the
// rate look-up after a currency, date or time change.
inline constexpr Flag karsilik_hesabini_durdur{"karsilik_hesabini_durdur"};
inline constexpr Flag kur_aramasini_durdur{"kur_aramasini_durdur"};

// The currency rename rewrites the rate rows (no rights, no stamps).
inline constexpr Flag kur_satirlari_yeniden_yaziliyor{"kur_satirlari_yeniden_yaziliyor"};

// Name-list modes of c_grup, tested in this order; none set: account groups.
inline constexpr Flag fire_deposu_adi_listesi{"fire_deposu_adi_listesi"};
inline constexpr Flag depo_adi_listesi{"depo_adi_listesi"};
inline constexpr Flag renk_adi_listesi{"renk_adi_listesi"};
inline constexpr Flag beden_adi_listesi{"beden_adi_listesi"};
inline constexpr Flag banka_adi_listesi{"banka_adi_listesi"};

// The balances list is shown, and the currency whose balance it shows beside the own one.
inline constexpr Flag bakiyeler_listesi_acik{"bakiyeler_listesi_acik"};
inline constexpr Slot<QString> bakiyeler_listesi_doviz_simgesi{"bakiyeler_listesi_doviz_simgesi"};

// The account finder asked the card for a new account; the card answers with its key.
inline constexpr Flag yeni_cari_ekle{"yeni_cari_ekle"};
inline constexpr Slot<double> eklenen_carino{"eklenen_carino"};
// The movement screen runs its spreadsheet import (unknown groups are added without asking).
inline constexpr Flag cari_hareket_excel_giris_modu{"cari_hareket_excel_giris_modu"};

} // namespace accounts
