#pragma once

// The balance refresh of many accounts at once ("Görüntülenen Kayıtlarda Bakiyeleri Güncelle",
// the year-end carry-over): every balance row of the given accounts recomputed from scratch, as
// carinin_belirtilen_parasimgesi_hareket_bakiyesini_guncelle does for one account and currency,
// but set-based: one grouped query over the account movements, one read of the balance rows, and
// the inserts, updates and deletes in one transaction.

#include <QString>
#include <functional>
#include <vector>

namespace accounts {

// The own currency and the foreign symbols that occur in any account movement or balance row of
// the company, in that order.
std::vector<QString> balanceSymbols();

// Recomputes, for each account of `carinos`, the own-currency row and the row of every foreign
// symbol of balanceSymbols(). The rules of a single recompute hold: spare rows of a currency
// without carried-over amounts are removed, an all-zero foreign row without limit use is removed,
// the own-currency row is kept (or made). Two or more rows of a currency that keep carried-over
// amounts are left alone and warned about afterwards, account by account. No user stamp is
// written and no limit warning is shown. `step` runs after each account.
void refreshBalances(const std::vector<double>& carinos, const std::function<void()>& step = {});

// GrntlenenKaytlardaBakiyeleriGncelle: the refresh of the accounts in the current view of
// Data.cari (or only its current row when `currentOnly`), with the question (not asked for the
// current row only nor during the carry-over), the progress window, the flag
// bakiye_guncellemesi_suruyor while it runs and the closing message (not during the carry-over).
// `afterRefresh` runs after the walk, also when it failed (the balances list re-sums there).
void GrntlenenKaytlardaBakiyeleriGncelle(bool currentOnly = false, const std::function<void()>& afterRefresh = {});

} // namespace accounts
