#pragma once

// The detailed account statement Trc_hra_F ("AYRINTILI HESAP EXTRESİ") on the report screen: the
// movements of one account in `c_hrkt_4`, preceded by the amount carried over to the start date
// and time per currency ("DEVREDEN MİKTAR", `devir_ch_tmp`) and followed by the general totals
// ("GENEL TOPLAM", `ch_tmp`). Every listed movement shows its running balance in its currency
// ("Devir Tutarı", "D.T"), computed for the listing in the order of the last filter and never
// written into the movements. From here the user collects, pays, opens the card, the movement and
// the invoice of a row, exports, prints (Tyc_hra_F) and writes a PDF into a folder of his choice.
// Opened by the balances list in serial mode, it prints one statement per listed account.

#include <functional>

#include "accounts/forms/yc_hra_U.h"
#include "accounts/movement_totals.h"
#include "platform/sheet.h"
#include "ui/report_screen.h"
#include "ui/report_sheet.h"

class QPushButton;

namespace core {
class TData;
}
namespace report {
class Report;
}
namespace ui {
class DbGrid;
}

class Trc_hra_F : public ui::ReportScreen {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> accountCard;             // the account card on the current Data.cari
        std::function<void()> movementForm;            // the movement form on the current Data.c_hrkt
        std::function<void(bool payment)> newMovement; // the movement form on a new collection / payment
        // The sales (debit row) or purchase (credit row) invoice screen on that invoice.
        std::function<void(double fatno, bool sales)> invoice;
        std::function<bool()> finder; // the account finder; true when confirmed
        // The folder for the PDF, starting from `start` (empty: cancelled). Empty hook: a folder dialog.
        std::function<QString(const QString& start)> pickFolder;
        // Serial printing: one statement straight to the printer. Empty hook: the default printer.
        std::function<void(report::Report& statement)> printDirect;
    };
    // Single: the statement of one account; Serial: opened by the balances list to print one
    // statement per listed account.
    enum class Mode { Single, Serial };
    Trc_hra_F(core::TData& data, Hooks hooks, double carino, Mode mode = Mode::Single, QWidget* parent = nullptr);
    ~Trc_hra_F() override;

    QPushButton* button(const QString& objectName) const;
    ui::DbGrid* carryOverGrid() const { return carryGrid_; }
    double account() const { return carino_; }
    // The account and start moment of the last listing (what the print shows).
    const StatementListing& listing() const { return listing_; }
    void setAccount(double carino);

    // The running balance of a listed movement (by AUTO_CHAREKETNO).
    const accounts::RunningBalances& runningBalances() const { return running_; }

    void alt_toplami_hesapla(); // carry-over, totals and running balances of the listing
    void collect(bool payment); // "&Tahsilat Yap" / "&Ödeme Yap"
    void openAccountCard();     // "&Cari Kartını Aç"
    void openMovement();        // "&Hrkt.Kartını Aç"
    void openInvoice();         // "&Faturasını Aç"
    void pickAccountNumber();   // the ".." of "Auto.Cari No" (F9)
    void exportList();          // "Excele Gönder"
    // Its spreadsheet: with a start date the carry-over block first, then the statement and the totals.
    platform::Sheet exportSheet();
    void writeExport(const QString& path); // the same sheet streamed into a file, as "Excele Gönder" writes it
    void printList();                      // "Yazdır"
    // The PDF button: the statement into a file of the chosen folder; the path written, or empty.
    QString writePdf();
    // "Seri Extre Yazdır" (serial mode): after the questions, the statement of
    // every account listed in Data.cari, each listed with the criteria as they stand and printed.
    void serialPrint();
    bool serialMode() const { return serial_; }

private:
    // The listed account's trade name, shown for a movement whose copy of the name is empty.
    QString accountTradeTitle() const;
    mutable double tradeTitleOf_ = -1;
    mutable QString tradeTitle_;
    ui::ListSheetOptions exportOptions();
    ui::ListSheetExtras exportExtras(const ui::ListSheetOptions& options);
    void buildCriteria();
    void buildCarryOverGrid();
    void criteria(ui::CriteriaBuilder& b);
    void fillCombos();
    void computeRow(db::Table& row);
    void updateInvoiceButton();
    bool askInvoiceLines();
    void askToRefresh();
    bool locateRowAccount();

    core::TData& data_;
    Hooks hooks_;
    double carino_ = 0;
    StatementListing listing_;
    accounts::RunningBalances running_;
    bool separateColumns_ = false;
    bool serial_ = false;
    ui::DbGrid* carryGrid_ = nullptr;
    QPushButton* collect_ = nullptr;
    QPushButton* pay_ = nullptr;
    QPushButton* account_ = nullptr;
    QPushButton* movement_ = nullptr;
    QPushButton* invoice_ = nullptr;
    QPushButton* pdf_ = nullptr;
    QPushButton* serialPrint_ = nullptr;
};
