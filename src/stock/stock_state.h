#pragma once

// Program-wide flags, options and values the stock rules read. Writers of stock movements and the
// stock screens set the flags (with platform::FlagGuard) around what they do.

#include "platform/app_state.h"
#include "ui/shown_screens.h"

#include "accounts/account_flags.h"
#include "core/rights/rights.h"
#include "core/settings/program_options.h"
#include "core/settings/settings_globals.h"

namespace stock {

// The names the screens are registered by while they are shown (ui/shown_screens.h; what the
// rules need of the screens is in rule_context.h).
KV_SCREEN(stok_hareket_formu_ekrani);
KV_SCREEN(stok_karti_ekrani);
KV_SCREEN(stok_hareket_raporu_ekrani);
KV_SCREEN(envanter_raporu_ekrani);
// The code-table forms of the card (groups, units, types, wholesalers, qualities).
KV_SCREEN(stok_grup_formu_ekrani);
KV_SCREEN(stok_birim_formu_ekrani);
KV_SCREEN(stok_tur_formu_ekrani);
KV_SCREEN(toptanci_formu_ekrani);
KV_SCREEN(stok_kalite_formu_ekrani);
// Screens of production and instalments: while one shows, the stock card offers no barcode label
// (the label tables would close their table groups).
KV_SCREEN(uretim_listesi_ekrani);
KV_SCREEN(uretim_formu_ekrani);
KV_SCREEN(taksitli_satis_ekrani);
KV_SCREEN(taksitli_alis_ekrani);
KV_SCREEN(taksit_listesi_ekrani);
KV_SCREEN(taksit_hareket_raporu_ekrani);

// Screens of invoices and production that pick stock through the finder and the variant picker
// (set by those forms while they show).
KV_SCREEN(satis_faturasi_ekrani);
KV_SCREEN(alis_faturasi_ekrani);
KV_SCREEN(urun_plani_ekrani);

// The stock finder Ts_bul_F and its scanner entry.
KV_FLAG(stok_bul_filtre_aktif);
KV_FLAG(stok_bul_gosterildi);
KV_FLAG(sifir_kalanlari_gosterme);

// Cards arrive from a spreadsheet (the card import): the finder view and the barcode lists are
// refreshed once when the run ends, not after every card and barcode.
KV_FLAG(stok_excelden_aktariliyor);

// The variant picker TStokDetay_F.
KV_SCREEN(stok_detay_ekrani);

// The stock transfer screen is open.
KV_SCREEN(stok_virman_ekrani);
// The stock card's currency controls are being set by the program (its check box does not react).
KV_FLAG(doviz_gorunumu_ayarlaniyor);

// Who is writing (the program's own writes of the movements and cards carry their
// db::WritePermit instead of a flag).
using accounts::karsilik_hesabini_durdur; // shared with the account movements
using accounts::kur_aramasini_durdur;
KV_FLAG(kur_gosterimini_durdur);
KV_FLAG(stok_kullanici_damgasiz);
KV_FLAG(alt_miktar_siliniyor);
KV_FLAG(siparis_miktarlari_yaziliyor);
KV_FLAG(toplu_fiyat_guncelleniyor);
using accounts::bakiye_onarimi_suruyor; // the automatic repair's balance recomputes

// Scrap modes of the variant view.
KV_FLAG(fire_depolarini_gizle);
KV_FLAG(sadece_fire_depolari);

// The program options the stock rules read (the switches `core::ProgramSwitches`: the average
// purchase price, zero variants kept, the warning below zero; the captions of the variant fields)
// are core's (core/settings/program_options.h), and so are the date range of the branch transfer
// (core/rule_context.h) and the logged-in user (core/rights/rights.h).

} // namespace stock
