#pragma once

// The commands of the reports that list saved invoice lines (the invoice-line report and the profit
// and loss report), on the line under the view's cursor; the invoice list uses the first two on its
// invoice. Each checks the right of the screen it opens and says so when it is missing
// ("YETKİNİZ YOK!"):
//   the invoice: F_G or the side's invoice right; answers the hand-off (SalesInvoice for a sale,
//     PurchaseInvoice for a purchase, with the row's invoice number as the request's invoice, FATNO
//     on a line), which the report hands back as its result once it closed, so that its opener's
//     router shows the invoice; nothing when refused;
//   the account card: C_G; the stock card and the stock movement the line posted: S_G.
// A card or movement that no longer exists does nothing.

#include <functional>
#include <optional>

#include "core/startup/hand_off.h"

class QPushButton;
class QString;

namespace core {
class TData;
}

namespace db {
class Table;
}

namespace ui {
class ReportScreen;
}

namespace invoices {

std::optional<core::HandOff<core::InvoiceHandOff>> handOverInvoice(db::Table& rows, const QString& invoiceNumberField);
void openLineAccount(core::TData& data, db::Table& line, const std::function<void()>& accountCard);
void openLineStock(core::TData& data, db::Table& line, const std::function<void()>& stockCard);
void openLineMovement(core::TData& data, db::Table& line, const std::function<void()>& movementForm);

// What the line reports' commands open, installed by their opener.
struct LineReportHooks {
    std::function<void()> accountCard;   // the account card on the current Data.cari row
    std::function<void()> stockCard;     // the stock card on the current Data.stok row
    std::function<void()> movementForm;  // the movement form on the current Data.s_hrkt row
    std::function<bool()> accountFinder; // true when an account was chosen (Data.cari_2)
    std::function<bool()> stockFinder;   // true when a stock was chosen (Data.stok_2)
};

// The buttons both line reports carry in their right column: "F&aturası" (also a double click on the
// list), "&Cari Kartı" (F10), "St&ok Kartı" (F6) and "S.&Hareket", enabled while the list has rows,
// and the finders on F9 (account) and F5 (stock).
struct LineReportButtons {
    QPushButton* invoice = nullptr;
    QPushButton* account = nullptr;
    QPushButton* stock = nullptr;
    QPushButton* movement = nullptr;
};
struct LineReportActions {
    std::function<void()> invoice;
    std::function<void()> account;
    std::function<void()> stock;
    std::function<void()> movement;
    std::function<void()> findAccount;
    std::function<void()> findStock;
};
LineReportButtons addLineReportButtons(ui::ReportScreen& screen, const LineReportActions& actions);

} // namespace invoices
