#pragma once

// The menu commands that open this subsystem's screens, installed on the main form by the program's
// composition, and the openers other screens use.

#include <functional>

#include "accounts/movement_request.h"

class QWidget;
class Tmenu_F;

namespace accounts {

void installAccountScreens(Tmenu_F& menu);

// The account card on the current row of Data.cari, with every screen it reaches.
void openAccountCard(QWidget* parent = nullptr);
// The account finder; true when the user confirmed an account (the current row of Data.cari_2).
bool findAccount(QWidget* parent = nullptr);
// The balance card of the current account.
void openBalanceCard(QWidget* parent = nullptr);
// The movement screen on the account current in Data.cari (the cash movement screen when `cash`),
// starting the new row `request` asks for.
void openMovementScreen(QWidget* parent = nullptr, bool cash = false, MovementRequest request = MovementRequest::None);
// The currency card, the rate form (on the current currency) and the currency finder. The card
// returns true when it went back to the rate form that opened it asking for a new rate; the rate
// form opened with `startNewRate` starts a new rate of the currency at once.
bool openCurrencyCard(QWidget* parent = nullptr);
void openRateForm(QWidget* parent = nullptr, bool startNewRate = false);
bool findCurrency(QWidget* parent = nullptr);
// The cash book; `today` opens it as today's cash (cash_book_screens.cpp).
void openCashBook(QWidget* parent = nullptr, bool today = false);
// The balances list of every account.
void openBalancesList(QWidget* parent = nullptr);
// The menu commands of the cash book and the balances list.
void installCashBookScreens(Tmenu_F& menu);
// The rate report of every currency.
void openRateReport(QWidget* parent = nullptr);
// The movement report; with an account number (> 0), the old movements of that account; with a
// batch number (> 0), listing the movements of that spreadsheet import.
void openMovementReport(QWidget* parent = nullptr, double oldMovementsOf = 0, int batch = 0);
// The detailed statement of the account current in Data.cari; `serial`: the balances list's serial
// statements, one per listed account.
void openStatement(QWidget* parent = nullptr, bool serial = false);
// The instalment sale screen on an account, opened after the movement screen closed handing that
// account over (its "Taksit" button, the screen's instalmentAccount()); the instalment subsystem
// installs it.
void setInstalmentSaleOpener(std::function<void(double account)> opener);
// The movement screen's "Makbuz &Yazdır" / "Tediye &Yazdır" (the receipt of a credit, the voucher
// of a debit movement) and the address label of the account card and the phone book, installed by
// the design screens; the buttons are disabled without them.
void setReceiptPrinters(std::function<void(bool debit)> receipt, std::function<void()> addressLabel);
// The account card's "sor" (details false) and "e-bilgi" (details true) on the current row of
// Data.cari (the e-document subsystem installs them); the buttons are disabled without it.
void setAccountEInvoiceQuery(std::function<void(bool details)> opener);
// How the statement's "&Faturasını Aç" opens an invoice (the invoice subsystem installs it): the sales
// or the purchase invoice screen on that invoice, through the menu and its rights.
void setStatementInvoiceOpener(std::function<void(double fatno, bool sales)> opener);
// The account list; with a batch number (> 0), listing the accounts of that spreadsheet import.
void openAccountList(QWidget* parent = nullptr, int batch = 0);
// The menu's spreadsheet imports: the import screen with a new batch number, then the account list
// (accounts) or the movement report (movements) on that batch.
void runAccountImport(QWidget* parent = nullptr);
void runMovementImport(QWidget* parent = nullptr);

} // namespace accounts
