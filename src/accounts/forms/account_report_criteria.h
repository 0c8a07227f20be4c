#pragma once

// The criteria the account reports share. The movement reports (the movement report, the
// statement and the cash-book report, all on the account movements) share their nine orders, the
// lists of the group and currency combos and the clauses of the account, movement and word
// criteria, which each report names a little differently; the account lists (the account list and
// the balances list, on the accounts) their ten orders; all of them the finder button beside an
// account criterion. The movement report and the statement also share their subtotal columns.

#include <QString>
#include <QStringList>
#include <vector>

#include "ui/report_screen.h"

class QPushButton;
class QWidget;

namespace db {
class Database;
}

namespace accounts {

// The movement reports' orders, by the movement date unless chosen otherwise.
std::vector<ui::ReportScreen::SortItem> movementReportSortItems();
inline constexpr int kMovementReportDefaultSort = 7;

// The subtotal columns of the movement report and the statement (ch_tmp): the currency, the total
// debit, credit and balance, and the balance's side.
std::vector<ui::GridColumn> movementTotalColumns();

// The account lists' orders, by the name unless chosen otherwise.
std::vector<ui::ReportScreen::SortItem> accountListSortItems();
inline constexpr int kAccountListDefaultSort = 5;

// A narrow ".." button placed beside an account criterion; it takes no focus, so the typed
// criteria stay where they are.
QPushButton* criterionPickButton(const QString& objectName, const QString& hint = {});

// The account groups (ComboBox_carigrubu) and the currency symbols with the own one first
// (ComboBox_parabirimi), none chosen.
void fillMovementLists(const QWidget& screen);

// The account group names of the cash-book and balance reports, in the plain order of the names
// (blank ones left out); their currency list is core::currencySymbols.
QStringList groupNamesInPlainOrder(const db::Database& database);

// The object names of the criteria whose names differ between the reports.
struct MovementCriterionNames {
    const char* movementNo = "Edit_chrktno";
    const char* amountSide = "ComboBox_tutarturu";
    const char* collection = "ComboBox_evraktahsilati";
    bool bank = true; // the report has "Banka Adı" (Edit_banka)
};
// The clauses of the account, movement and word criteria, in the order the filter text shows them
// (account code and group, movement number, account number, movement code, special code,
// document number, bank, kind, debit or credit, currency, own or foreign price and account,
// collection). Ranges and the report's own criteria follow.
void addMovementClauses(ui::CriteriaBuilder& b, const QWidget& screen, const MovementCriterionNames& names = {});

} // namespace accounts
