#pragma once

// Program-wide flags and values of the invoice rules and the buffer engine. Screens set their open
// flags; openers set the request flags; program writers set the waivers around their own writes,
// always through platform::FlagGuard / ValueGuard so that a failure clears them too.

#include <QString>

#include "accounts/account_flags.h"
#include "platform/app_state.h"

namespace invoices {

using platform::Flag;
using platform::Slot;

// Screens that are shown.
inline constexpr Flag F_sts_F_acik{"F_sts_F_acik"};  // sales invoice screen
inline constexpr Flag F_als_F_acik{"F_als_F_acik"};  // purchase invoice screen
inline constexpr Flag f_grup_F_acik{"f_grup_F_acik"};  // invoice group screen
// The branch / web-shop transfer screen and the year-end carry-over: the flags of the account rules.
inline constexpr Flag webtransfer_F_acik = accounts::webtransfer_F_acik;
inline constexpr Flag devir_F_acik = accounts::devir_F_acik;

// Modes set by openers for the whole life of a screen.
inline constexpr Flag toplu_fatura_modu{"toplu_fatura_modu"};          // batch invoice being built
inline constexpr Flag iade_modu{"iade_modu"};                          // return documents
inline constexpr Flag otomatik_fatura_modu{"otomatik_fatura_modu"};    // invoices from a transfer file
inline constexpr Flag siparis_faturasi_modu{"siparis_faturasi_modu"};  // purchase order from a stock list
inline constexpr Flag siparis_satirlari_gruptan{"siparis_satirlari_gruptan"};
inline constexpr Flag ocart_siparis_modu{"ocart_siparis_modu"};        // web-shop orders
// The accounts an order from a stock list and a batch invoice hand over.
inline constexpr Slot<double> siparis_carino{"siparis_carino"};
inline constexpr Slot<double> toplu_fatura_carino{"toplu_fatura_carino"};
// The batch invoice's waybill list (written into ALPHA10 of its invoice once).
inline constexpr Slot<QString> toplu_fatura_irsaliyeleri{"toplu_fatura_irsaliyeleri"};
// The state word the batch invoice form chose for its invoice.
inline constexpr Slot<QString> toplu_fatura_hesap_kelimesi{"toplu_fatura_hesap_kelimesi"};

// The editing cycle (buffer engine).
inline constexpr Slot<QString> fatura_islem_modu{"fatura_islem_modu"};    // "EKLE", "DUZENLE"
inline constexpr Slot<QString> fatura_kayit_islemi{"fatura_kayit_islemi"};  // "KAYDET", "IPTAL", "SIL"
inline constexpr Flag fatura_tamponu_islemde{"fatura_tamponu_islemde"};    // buffers being loaded or saved
inline constexpr Flag fatura_kaydi_yaziliyor{"fatura_kaydi_yaziliyor"};    // the engine writes fatura/f_hrkt
inline constexpr Flag fh_tmp_toplu_islem{"fh_tmp_toplu_islem"};            // all lines walked and posted
// The invoice defaults of dty_ayar are being applied to a new invoice.
inline constexpr Flag fatura_varsayilanlari_uygulaniyor{"fatura_varsayilanlari_uygulaniyor"};

// Waivers of the rights for the program's own writes.
inline constexpr Flag fatura_ekle_izinli{"fatura_ekle_izinli"};
inline constexpr Flag fatura_duzenle_izinli{"fatura_duzenle_izinli"};
inline constexpr Flag fatura_sil_izinli{"fatura_sil_izinli"};
inline constexpr Flag f_tmp_ekle_izinli{"f_tmp_ekle_izinli"};
inline constexpr Flag f_tmp_duzenle_izinli{"f_tmp_duzenle_izinli"};
inline constexpr Flag f_tmp_sil_izinli{"f_tmp_sil_izinli"};
inline constexpr Flag f_hrkt_ekle_izinli{"f_hrkt_ekle_izinli"};
inline constexpr Flag f_hrkt_duzenle_izinli{"f_hrkt_duzenle_izinli"};
inline constexpr Flag f_hrkt_sil_izinli{"f_hrkt_sil_izinli"};
inline constexpr Flag fh_tmp_ekle_izinli{"fh_tmp_ekle_izinli"};
inline constexpr Flag fh_tmp_duzenle_izinli{"fh_tmp_duzenle_izinli"};
inline constexpr Flag fh_tmp_sil_izinli{"fh_tmp_sil_izinli"};

// Silent deletes (no confirmation), one per table.
inline constexpr Flag fatura_sormadan_sil{"fatura_sormadan_sil"};
inline constexpr Flag f_hrkt_sormadan_sil{"f_hrkt_sormadan_sil"};
inline constexpr Flag f_tmp_sormadan_sil{"f_tmp_sormadan_sil"};
inline constexpr Flag fh_tmp_sormadan_sil{"fh_tmp_sormadan_sil"};

// Picks requested before an invoice was open, and the one-shot requests of the stock pick.
inline constexpr Flag cari_secimi_bekliyor{"cari_secimi_bekliyor"};
inline constexpr Flag stok_secimi_bekliyor{"stok_secimi_bekliyor"};
inline constexpr Flag satir_degistir{"satir_degistir"};
inline constexpr Slot<double> degistirilecek_fhno{"degistirilecek_fhno"};
inline constexpr Flag iade_satiri{"iade_satiri"};
inline constexpr Flag onceki_hareketleri_goster{"onceki_hareketleri_goster"};
// The stock-line routine is writing a line (the line's variant check stands aside).
inline constexpr Flag stok_satiri_ekleniyor{"stok_satiri_ekleniyor"};
// The stock finder runs without showing itself (the quick barcode panel).
inline constexpr Flag barkodla_ekle{"barkodla_ekle"};

inline bool isSet(Flag flag) { return platform::appState().flag(flag); }

} // namespace invoices
