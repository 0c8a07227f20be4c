#pragma once

// Program-wide flags and values of the production rules and the buffer engine, and the names of
// the production screens among the shown screens (ui/shown_screens.h; what one screen hands another
// travels as its result, core/startup/hand_off.h); flags are set through platform::FlagGuard / ValueGuard so that a failure clears them too. A write
// the program makes for the user carries its db::WritePermit on the view it writes, and a delete
// that asks nothing says so itself (db::DeleteQuestion::None).

#include <QString>
#include <QVariantMap>

#include "accounts/account_flags.h"
#include "platform/app_state.h"
#include "ui/shown_screens.h"
#include "stock/stock_state.h"

namespace production {

using platform::Flag;

// The production screen is shown (for the stock finder and the variant picker; the production
// rules read ruleContext().productionScreen, rule_context.h).
using stock::uretim_formu_ekrani;
// The year-end carry-over copies tables: every rule of uretim stands aside (the rules read
// accounts::ruleContext().carryOver).

// A partial production of an order starts from the order's values in the rule context
// (ruleContext().partialFrom).

// The production group screen is shown.
KV_SCREEN(u_grup_F_ekrani);

// The editing cycle (buffer engine).
KV_FLAG(uretim_tamponu_isleniyor); // buffers being prepared or saved: field rules stand aside
KV_FLAG(uretim_kaydediliyor);      // the engine writes uretim / u_hrkt
KV_FLAG(uretim_toplu_silme);       // all part rows of a production are being deleted
KV_FLAG(uh_tmp_toplu_islem);       // a header rule or the engine walks the part-row buffer


} // namespace production
