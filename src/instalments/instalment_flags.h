#pragma once

// Program-wide flags of the instalment rules. A program operation or another rule writing for the
// user holds its db::WritePermit on the view it writes, so that the right is not asked, and a
// delete that asks no question says so itself (db::DeleteQuestion::None). Every flag is set
// through a platform::FlagGuard, so that it is released on every path out of the operation.

#include "platform/app_state.h"
#include "ui/shown_screens.h"
#include "stock/stock_state.h"

namespace instalments {

// Re-entrancy guard of the five amount rules of a plan.
KV_FLAG(taksit_tutari_hesaplaniyor);

// The payment matching is running (its own row writes do not start it again).
KV_FLAG(odeme_eslestirme_calisiyor);

// The instalment sale and purchase screens are shown (for the screens; the rules read
// rule_context.h): declared with the stock card, which offers no barcode label while one shows.
using stock::taksitli_alis_ekrani;
using stock::taksitli_satis_ekrani;
// The group editor is shown.
KV_SCREEN(taksit_grup_ekrani);

// The account of a plan, an instalment row or a payment row when its edit began (0 for a new one).
KV_VALUE(double, onceki_taksit_carino);
KV_VALUE(double, onceki_hareket_carino);
KV_VALUE(double, onceki_odeme_carino);

} // namespace instalments
