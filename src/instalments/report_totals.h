#pragma once

// What the instalment reports compute over the rows they list, apart from their screens:
//
// - the subtotals per currency of the instalment list (plans, into tl_tmp) and of the instalment
//   movement report (instalment rows, into rt_hrkt): one GROUP BY over the listed rows (the view's
//   filter and record check, bound values), the sums of the sale side (TAKSIT_TURU true) and of the
//   purchase side apart, each side's remaining amount (instalmented − paid). The own-currency row
//   comes first, also when it stays zero; then one row per other currency, the symbol matched
//   exactly (letter case counts), in the order the list first meets it by its keys.
// - the payment-state groups of the movement report's "Ödeme Durumu": the item chosen (compared
//   with the items without regard to the case of a to z) and its condition on ODEME_DURUMU.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "db/filter.h"

namespace db {
class Table;
}

namespace instalments {

struct InstalmentSubtotal {
    QString hesap;
    double satisTaksitlenen = 0; // SATISTOPLAMTAKSITLENEN
    double satisOdenen = 0;      // SATISTOPLAMODENEN
    double alisTaksitlenen = 0;  // ALISTOPLAMTAKSITLENEN
    double alisOdenen = 0;       // ALISTOPLAMODENEN
    int sales = 0;               // listed rows of the sale side in this currency
    int purchases = 0;           // and of the purchase side
};

// The columns a list is summed by.
struct SubtotalSource {
    QString symbol; // the currency of the listed row
    QString total;  // the instalmented amount
    QString paid;   // the paid amount
};
// The plans of the instalment list and the instalment rows of the movement report.
SubtotalSource planSubtotalSource();
SubtotalSource rowSubtotalSource();

std::vector<InstalmentSubtotal> instalmentSubtotals(db::Table& listed, const SubtotalSource& source,
                                                    const QString& ownSymbol);

// Writes the rows into the report's subtotal table (emptied first) and leaves it on its first row.
// The remaining amounts (NUMBER1 of the sales, NUMBER2 of the purchases) are written for a side
// that has listed rows in the currency; with `remainingAlways` they are written as 0 also without
// (the movement report's table), otherwise they stay blank (the list's).
void writeInstalmentSubtotals(db::Table& target, const std::vector<InstalmentSubtotal>& rows, bool remainingAlways);

// The items of "Ödeme Durumu", the last one empty.
QStringList paymentStateItems();
// The item a typed text stands for (a to z compared without case; Turkish letters as typed);
// nullopt for any other text and for the empty item.
std::optional<QString> paymentStateItem(const QString& text);
// The condition of an item: its filter text (ODEME_DURUMU='Ödendi', or two of them joined by OR in
// parentheses) and the typed terms behind it.
db::Filter paymentStateCondition(const QString& item);

} // namespace instalments
