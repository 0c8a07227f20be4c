#pragma once

// Program-wide flags and values read and set by the account, movement, balance and currency
// rules, and the names the account screens are registered by while they show (ui/shown_screens.h).

#include <QDate>
#include <QString>
#include <QStringList>

#include "core/settings/settings_globals.h"
#include "platform/app_state.h"
#include "ui/shown_screens.h"

namespace accounts {

using platform::Flag;
using platform::Slot;

// The names the account screens are registered by while they are shown (ui/shown_screens.h;
// what the rules need of them is in rule_context.h).
KV_SCREEN(c_hrkt_F_ekrani); // account movement screen
KV_SCREEN(c_kart_F_ekrani); // account card
KV_SCREEN(c_bky_F_ekrani);  // balance card
KV_SCREEN(d_brm_F_ekrani);  // currency card
KV_SCREEN(d_kur_F_ekrani);  // rate form
KV_SCREEN(rk_hrk_F_ekrani); // cash book
KV_SCREEN(d_bul_F_ekrani);  // currency finder
KV_SCREEN(rd_kur_F_ekrani); // rate report

// The branch / web-shop transfer screen and its date range are core's (core/settings/settings_globals.h).

// Bulk writers stop the recompute after each movement and run it once themselves.
KV_FLAG(bakiye_guncellemesini_durdur);
// The recompute is writing a balance row (no user stamp, no card questions).
KV_FLAG(bakiye_yeniden_hesaplaniyor);
// The automatic repair is recomputing stock and account balances that disagreed with their
// movements: the questions and warnings of those posts stay quiet (shared with the stock rules).
KV_FLAG(bakiye_onarimi_suruyor);
// The refresh of the accounts in view is running (the balances list's filter lets every row pass).
KV_FLAG(bakiye_guncellemesi_suruyor);
// Accounts or account movements arrive from a spreadsheet (the imports): the finder and the
// movement list views are refreshed once when the run ends, not after every account or movement.
KV_FLAG(cari_excelden_aktariliyor);

// The two silencers of the stock and account movement reactions: the counter-value after a rate change and the
// rate look-up after a currency, date or time change.
KV_FLAG(karsilik_hesabini_durdur);
KV_FLAG(kur_aramasini_durdur);

// Name-list modes of c_grup, tested in this order; none set: account groups.
KV_FLAG(fire_deposu_adi_listesi);
KV_FLAG(depo_adi_listesi);
KV_FLAG(renk_adi_listesi);
KV_FLAG(beden_adi_listesi);
KV_FLAG(banka_adi_listesi);

// The currencies the open balance card offers for a new balance row (those the account has no
// row of), filled when the row is inserted.
KV_VALUE(QStringList, bakiye_doviz_secenekleri);

// The currency whose balance the balances list shows beside the own one.
KV_VALUE(QString, bakiyeler_listesi_doviz_simgesi);

// The account finder: narrowed to the rows containing its text (cari_arama_metni).
KV_FLAG(c_bul_filtreli);
KV_VALUE(QString, cari_arama_metni);
// The phone book searches cari_2 for this text in the three phone fields.
KV_VALUE(QString, telefon_arama_metni);

// The movement screen's "Taksit" hint was shown in this showing (the screen hands its account over
// to the instalment sale screen as its result, Tc_hrkt_F::instalmentAccount()).
KV_FLAG(taksit_bilgisi_gosterildi);

} // namespace accounts
