#pragma once

// The instalment engine: the rules of the plan, instalment-row, payment-row and group views
// (installed by installInstalmentRules), the postings of rows into account movements with origin
// "T", the plan totals and the first-in-first-out matching of payments to instalments. The rules
// work on the current plan of `Data.taksit`; the bulk work (totals, matching, cascades, plan
// delete) reads and writes the rows by statements with bound values and keeps the open views
// current, so it does not depend on the instalment table group being open.

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "db/filter.h"

namespace core {
class TData;
}

namespace instalments {

void installInstalmentRules(core::TData& data);

// The record checks of the row views: instalment rows (t_hrkt, t_hrkt2, t_hrkt3) are the rows whose
// LOGICAL1 is not set (blank or False), payment rows (t_odeme, t_odeme2) those whose LOGICAL1 is True.
// A new plan, left unsaved in `taksit`, made from the invoice `fatno` (the current row of `fatura`
// afterwards): its side, names, address, line digest as description, the account's details with
// the account number last, and the general total in the invoice's currency. False, and nothing
// inserted, when the invoice is not found.
bool startPlanFromInvoice(core::TData& data, double fatno);

db::Filter instalmentRowsCondition();
db::Filter paymentRowsCondition();

// The decimals instalment and payment amounts are kept at: those the plan's amounts are shown with
// (the company's foreign-amount decimals, i_ayar.NUMBER13).
int moneyDecimalsOf(core::TData& data);

// The instalment totals of the current plan: TOPLAM_TAKSITLENEN_TUTAR, TOPLAM_TAKSIT_ADEDI and
// TOPLAM_BAKIYE (t_hrkt_S_datasetinin_alt_toplamini_hesapla).
void t_hrkt_S_datasetinin_alt_toplamini_hesapla(core::TData& data);
// The payment totals of the current plan: TOPLAM_ODENEN_TUTAR and TOPLAM_BAKIYE.
void t_odeme_S_datasetinin_alt_toplamini_hesapla(core::TData& data);
// The matching of the current plan: the payments laid over the instalments in date order; only
// the rows whose paid amount changes are written, and only their movements' collected marks.
void t_hrkt_odenme_durumunu_denetle(core::TData& data);

// Re-posts every instalment row (and, with `payments`, every payment row) of the current plan
// with the plan's copies and its movement, as the row posts do. Used by the account change.
void repostPlanRows(core::TData& data, bool instalmentRows, bool payments);

// Deletes the instalment rows (or the payment rows) of the current plan with their movements,
// stepping `step` once a row; the caller holds the bulk flag and recomputes the balances.
void deletePlanRows(core::TData& data, bool payments, const std::function<void()>& step);

// The symbol of the balance row a plan's movements count in: the plan's currency when it is a
// currency card, else the own currency.
QString balanceSymbolOf(const QString& planCurrency);

// The payments of a plan as its delete question names them ("31.01.2024 Nakit 100,00 TL").
QStringList paymentDescriptions(core::TData& data, double planNo);

// The count of instalment rows and of payment rows of a plan.
int instalmentRowCount(core::TData& data, double planNo);
int paymentRowCount(core::TData& data, double planNo);

// Re-reads the open, browsing instalment and movement views after bulk work.
void refreshInstalmentViews(core::TData& data);

} // namespace instalments
