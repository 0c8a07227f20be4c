#pragma once

// Program-wide flags and values of the company settings, the program settings and the screens that
// edit them.

#include <QString>
#include <QStringList>

#include "platform/app_state.h"

namespace core {

// The company settings screen (Ti_ayar_F) is showing; the checks of `i_ayar`'s post that need the
// screen run only then.
inline constexpr platform::Flag isyeri_ayarlari_acik{"isyeri_ayarlari_acik"};
// Set by the invoice forms before they open the company settings: open the invoice default
// settings (Tia_fd1_F) or the invoice special settings (Tia_fd2_F) at once.
inline constexpr platform::Flag fatura_varsayilan_ayarlarina_git{"fatura_varsayilan_ayarlarina_git"};
inline constexpr platform::Flag fatura_ozel_ayarlarina_git{"fatura_ozel_ayarlarina_git"};
// The branch-transfer screen is showing: records arriving from another branch take no automatic
// codes and raise no numbers.
inline constexpr platform::Flag transfer_ekrani_acik{"transfer_ekrani_acik"};
// The opening-password screen (Ts_ayar_F) and the printer settings screen (Tp_ayar_F) are showing;
// the checks of `g_ayar`'s post that need them run only then.
inline constexpr platform::Flag sifre_ayarlari_acik{"sifre_ayarlari_acik"};
inline constexpr platform::Flag yazici_ayarlari_acik{"yazici_ayarlari_acik"};

// A copy of the own-currency symbol `i_ayar.KPBSIMGE`, refreshed after the table opens and after
// every post of it.
inline constexpr platform::Slot<QString> kpb_simgesi{"kpb_simgesi"};

// The state words of keys 1 to 7 in key order, as the main form's hidden state combo
// (LNG_Hesap_Combobox) lists them; the state combos of other screens copy this list.
inline constexpr platform::Slot<QStringList> hesap_combo_kelimeleri{"hesap_combo_kelimeleri"};

} // namespace core
