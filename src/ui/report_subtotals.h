#pragma once

// Subtotals per currency of a report screen's list, from one GROUP BY over the listed rows (the
// view's filter, bound values), written into the report's subtotal table: the own-currency row
// first (also when it stays zero), then one row per other currency in the order the list first
// meets it. Only the subtotal rows are written.
//
//   ui::SubtotalSpec plan;
//   plan.symbolField = "H_PARASIMGE";  plan.ownSymbol = kpbSymbol;  plan.directionField = "TUTAR_TUR";
//   plan.sums = {{"CIKANTUTARLARTOPLAMI", "H_TUTARI", "KPB_TUTARI", true},   // target, as recorded,
//                {"GIRENTUTARLARTOPLAMI", "H_TUTARI", "KPB_TUTARI", false}}; // in own currency, direction
//   ui::computeSubtotals(view, subtotalTable, plan, screen.subtotalsInOwnCurrency());
//
// With a balance: when credit ≥ debit and debit ≥ credit, 0 and "SIFIR"; credit above debit,
// credit − debit and "ALACAK"; debit above credit, debit − credit and "BORÇ".
//
// A record check of the view (onFilterRecord) is part of the same GROUP BY (it runs in SQL).

#include <QString>
#include <optional>
#include <vector>

namespace db {
class Table;
}

namespace ui {

struct SubtotalSpec {
    QString keyField = QStringLiteral("HESAP"); // the subtotal table's currency column
    QString symbolField;                        // the row's currency symbol in the listed table
    QString ownSymbol;                          // the company's own-currency symbol
    QString directionField;                     // the Boolean that chooses out/in (debit/credit)
    struct Sum {
        QString target;            // column of the subtotal table
        QString original;          // source column in the as-recorded mode
        QString ownCurrency;       // source column in the own-currency mode (empty: as recorded)
        bool whenDirection = true; // adds rows whose direction flag is this
    };
    std::vector<Sum> sums;
    struct Balance {
        QString debit;   // target of the debit sum
        QString credit;  // target of the credit sum
        QString balance; // target of the balance
        QString word;    // target of SIFIR / ALACAK / BORÇ
    };
    std::optional<Balance> balance;
};

// The balance word and amount of a debit and a credit sum.
struct BalanceWord {
    double amount = 0;
    QString word;
};
BalanceWord balanceOf(double debit, double credit);

void computeSubtotals(db::Table& listed, db::Table& subtotals, const SubtotalSpec& plan, bool ownCurrency);

} // namespace ui
