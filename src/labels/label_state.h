#pragma once

// Program-wide values of the label screens.

#include "platform/app_state.h"
#include "stock/stock_state.h"

namespace labels {

// The label row the label card opens on: written by the stock subsystem's single label
// (stock/single_label.h), which sits below the labels.
using stock::gosterilecek_barkod_no;

// The label card opens in its spreadsheet-import mode (no sample record is written then).
KV_FLAG(excelden_barkod_girisi);
// The card's search dialogs were closed with "TAMAM".
KV_FLAG(barkod_arama_secildi);
KV_FLAG(dizayn_arama_secildi);

// A label row is being given its defaults.
KV_FLAG(barkod_ekleniyor);
// Bulk deletes: rows and designs go without a question.
KV_FLAG(sormadan_sil);
// Bulk updates and selections: posts and deletes leave the other views alone.
KV_FLAG(toplu_islem_suruyor);
// bar_bilgi, while its filtering is on, shows the selected rows (SECILDI) only.
KV_FLAG(sadece_secilenler);
// Copies of the current label row printed so far; 0 again whenever bar_bilgi moves.
KV_VALUE(int, kopya_sayaci);

// The print run: first and last slot of the sheet being printed, the slots it fills, labels per
// sheet, labels of the whole print, and whether it is a list print.
KV_VALUE(int, ilk_etiket);
KV_VALUE(int, son_etiket);
KV_VALUE(int, sayfadaki_etiket_sayisi);
KV_VALUE(int, sayfa_kapasitesi);
KV_VALUE(int, toplam_etiket);
KV_FLAG(liste_baskisi);

} // namespace labels
