#pragma once

// Program-wide flags and values of the invoice rules and the buffer engine, and the names of the
// invoice screens among the shown screens; openers hand values over, always through platform::FlagGuard / ValueGuard so that a
// failure clears them too. A write the program makes for the user carries its db::WritePermit on
// the view it writes, and a delete that asks nothing says so itself (db::DeleteQuestion::None). What an
// invoice screen is opened for is its opener's parameter (documents::Purpose), which the invoices
// it opens carry (documents::session).

#include <QString>

#include "accounts/account_flags.h"
#include "platform/app_state.h"
#include "ui/shown_screens.h"
#include "stock/stock_state.h"

namespace invoices {

using platform::Flag;
using platform::Slot;

// The names the screens are registered by while they are shown (ui/shown_screens.h). The two
// invoice screens' names are declared with the stock screens', so that the stock finder and the
// variant picker know which invoice they serve; the invoice rules ask the registered screens
// (screen_hooks.h).
using stock::alis_faturasi_ekrani;  // purchase invoice screen
using stock::satis_faturasi_ekrani; // sales invoice screen
KV_SCREEN(f_grup_F_ekrani);             // invoice group screen
KV_SCREEN(r_karzarar_F_ekrani);         // profit and loss report (its calculated fields are computed meanwhile)
// A year-end carry-over and a branch / web-shop transfer are told by the rule contexts
// (accounts::ruleContext().carryOver, core::ruleContext().branchTransfer).

// The batch invoice form's build is told by the rule context (ruleContext().batch); a web-shop
// order line is given to stogu_faturaya_ekle.

// The editing cycle (buffer engine).
KV_FLAG(fatura_tamponu_islemde); // buffers being loaded or saved
KV_FLAG(fh_tmp_toplu_islem);     // all lines walked and posted
// The invoice defaults of dty_ayar are being applied to a new invoice.
KV_FLAG(fatura_varsayilanlari_uygulaniyor);


// Picks requested before an invoice was open, and the one-shot requests of the stock pick.
KV_FLAG(cari_secimi_bekliyor);
KV_FLAG(stok_secimi_bekliyor);
// The stock pick gives the current line (ruleContext().replacedLine: that line) another stock.
KV_FLAG(satir_degistir);
// The stock-line routine is writing a line (the line's variant check stands aside).
KV_FLAG(stok_satiri_ekleniyor);

} // namespace invoices
