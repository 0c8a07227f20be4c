#pragma once

// Program-wide flags of the instalment rules. The waivers (`*_serbest`) are set by a program
// operation or another rule around its own write so that the right is not asked; the
// `*_onayi_sorulmasin` flags silence a delete rule's question. Every flag is set through a
// platform::FlagGuard, so that it is released on every path out of the operation.

#include "platform/app_state.h"
#include "stock/stock_state.h"

namespace instalments {

// Re-entrancy guard of the five amount rules of a plan.
KV_FLAG(taksit_tutari_hesaplaniyor);

KV_FLAG(taksit_ekleme_serbest);
KV_FLAG(taksit_duzenleme_serbest);
KV_FLAG(taksit_silme_serbest);
KV_FLAG(taksit_hareketi_ekleme_serbest);
KV_FLAG(taksit_hareketi_duzenleme_serbest);
KV_FLAG(taksit_hareketi_silme_serbest);
KV_FLAG(taksit_odemesi_ekleme_serbest);
KV_FLAG(taksit_odemesi_duzenleme_serbest);
KV_FLAG(taksit_odemesi_silme_serbest);

KV_FLAG(taksit_silme_onayi_sorulmasin);
KV_FLAG(taksit_hareketi_silme_onayi_sorulmasin);
KV_FLAG(taksit_odemesi_silme_onayi_sorulmasin);

// The payment matching is running (its own row writes do not start it again).
KV_FLAG(odeme_eslestirme_calisiyor);

// The instalment sale and purchase screens are shown (for the screens; the rules read
// rule_context.h): declared with the stock card, which offers no barcode label while one shows.
using stock::taksitli_alis_acik;
using stock::taksitli_satis_acik;
// The group editor is shown.
KV_FLAG(taksit_grup_ekrani_acik);

// The account of a plan, an instalment row or a payment row when its edit began (0 for a new one).
KV_VALUE(double, onceki_taksit_carino);
KV_VALUE(double, onceki_hareket_carino);
KV_VALUE(double, onceki_odeme_carino);

} // namespace instalments
