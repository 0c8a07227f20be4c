#pragma once

// Program-wide flags and values of the company settings, the program settings and the screens that
// edit them.

#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/app_state.h"

namespace core {

// The date range of the branch-transfer screen (both days included) while it is showing: the
// transfer reads the stock and account movements of these days.
KV_VALUE(QDate, transfer_baslangic_tarihi);
KV_VALUE(QDate, transfer_bitis_tarihi);
// The opening-password screen (Ts_ayar_F) is showing (the screens that follow it read it; the
// checks of `g_ayar`'s post read core/rule_context.h).
KV_FLAG(sifre_ayarlari_acik);

// A copy of the own-currency symbol `i_ayar.KPBSIMGE`, refreshed after the table opens and after
// every post of it.
KV_VALUE(QString, kpb_simgesi);

// The state words of keys 1 to 7 in key order, as the main form's hidden state combo
// (LNG_Hesap_Combobox) lists them; the state combos of other screens copy this list.
KV_VALUE(QStringList, hesap_combo_kelimeleri);

} // namespace core
