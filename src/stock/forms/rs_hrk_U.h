#pragma once

// The stock movement report Trs_hrk_F ("STOK HAREKET RAPORU") on the report screen: the movements
// of Data.s_hrkt_2 narrowed by 29 criteria, subtotals per currency in sh_tmp, and for one stock
// ("Stok Eski Hareketleri") the carried-over view: the card's variant rows with their carried-over
// quantities above the list and a running balance after every movement, computed for display.
// Opens the current row's stock card or movement, the variant picker for its variant criteria,
// hands a movement's variant back to the picker that opened it, and groups the listed movements
// (Trs_hgp_F). Prints Tys_hrk_F, or Tys_eht_F for one stock.

#include <functional>
#include <optional>

#include "platform/sheet.h"
#include "stock/movement_report.h"
#include "stock/variant.h"
#include "ui/report_screen.h"
#include "ui/report_sheet.h"

class QAction;
class QPushButton;
class QButtonGroup;
class QRadioButton;

namespace core {
class TData;
}
namespace ui {
class DbGrid;
}

class Trs_hrk_F : public ui::ReportScreen {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> stockCard;     // the stock card on the current Data.stok row
        std::function<void()> movementForm;  // the movement form on the current Data.s_hrkt row
        std::function<bool()> stockFinder;   // true when a card was chosen (Data.stok_2)
        std::function<bool()> accountFinder; // true when an account was chosen (Data.cari_2)
        // The variant picker on the current card (its choice fills the variant criteria).
        std::function<std::optional<stock::Variant>()> variantPicker;
        // The grouped report over the listed movements: 1 per stock group, 2 per stock.
        // `bulkPurchase`: opened by the bulk purchase command, which makes this account's document;
        // `account`: the account of the account criterion at the last filter (-1: none).
        std::function<void(int tag, bool bulkPurchase, qint64 account)> grouped;
        // The program hands grouped rows to the purchase invoice screen (the bulk purchase command
        // is offered only then).
        bool purchaseInvoices = false;
    };

    // `opening`: all movements, or one stock's as its opener hands it over (stock/movement_report.h).
    Trs_hrk_F(core::TData& data, Hooks hooks, stock::MovementReportOpening opening = {}, QWidget* parent = nullptr);
    ~Trs_hrk_F() override;

    int scrapChoice() const;
    void setScrapChoice(int item); // a click of the scrap choice (refilters unless presetting)
    bool oneStock() const { return opening_.oneStock; }
    bool carriedOverShown() const;
    ui::DbGrid* carriedOverGrid() const { return carriedGrid_; }
    QPushButton* carriedOverButton() const { return carriedButton_; }
    QPushButton* cardButton() const { return card_; }
    QPushButton* movementButton() const { return movement_; }
    QPushButton* variantButton() const { return variantPick_; }
    QPushButton* handBackButton() const { return handBack_; }
    QAction* groupAction() const { return groupMenu_; }
    QAction* bulkPurchaseAction() const { return bulk_; }
    const stock::RunningBalance& runningBalance() const { return balance_; }
    // The filter of the variant rows (criteria 1 to 5) as last applied.
    QString variantFilterText() const { return variantFilter_; }

    void formActivate();         // at every activation
    void alt_toplami_hesapla();  // the subtotals
    void buton_gorunurlukleri(); // the buttons
    void oxbutton_devirliGosterClick();
    void miktarlari_devrettirerek_gel();
    void stok_kartini_ac();
    void hrkt_kartini_ac();
    void alt_grup_sec();       // "Alt Grup Seç"
    void stok_grubunu_getir(); // the hand-back panel's button
    // The variant of the movement the hand-back panel's button chose (the report then closed).
    const std::optional<stock::Variant>& handedBackVariant() const { return handedBack_; }
    // The account of the account criterion at the last filter (-1: none; TÜMÜ clears it).
    qint64 chosenAccount() const { return account_; }
    void bulkPurchase();                   // "Görüntülenen Kayıtları Alış Faturasına Toplu Giriş Yap"
    void findStockCode();                  // ".." of the stock code
    void findStockNumber();                // ".." of the stock number (F5)
    void findAccount();                    // ".." of the account number
    platform::Sheet exportSheet();         // the spreadsheet "Excele Gönder" opens
    void writeExport(const QString& path); // the same sheet streamed into a file, as "Excele Gönder" writes it
    void exportList();
    void printList();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::optional<stock::Variant> handedBack_;
    qint64 account_ = -1;
    ui::ListSheetOptions exportOptions();
    ui::ListSheetExtras exportExtras(const ui::ListSheetOptions& options);
    void buildColumns();
    void buildCriteria();
    void buildButtons();
    void buildMenu();
    void fillLists();
    void criteria(ui::CriteriaBuilder& b);
    void beforeApply();
    void afterFilter();
    void afterClear();
    void askToRefresh();
    void relocateCriterionStock();
    bool locateStock(const QVariant& stockNo);
    // The stock finder of the ".." buttons: true when a card was chosen (Data.stok_2).
    bool runStockFinder();
    void stockCriterionChanged();
    void showRunningColumns(bool shown); // D.Toplam and D2.Toplam, wherever the layout put them

    core::TData& data_;
    Hooks hooks_;
    // The transferred stock is listed at the first activation from Data.stok_2: afterTransfer is
    // cleared then and chosenStock names it; the ".." finders' choices replace chosenStock.
    stock::MovementReportOpening opening_;
    bool presetting_ = false;
    bool activatedAtShow_ = false;
    QString variantFilter_;
    QString oneStockNo_; // the listed stock of the one-stock mode (kept by TÜMÜ)
    stock::RunningBalance balance_;
    ui::DbGrid* carriedGrid_ = nullptr;
    QPushButton* carriedButton_ = nullptr;
    QPushButton* card_ = nullptr;
    QPushButton* movement_ = nullptr;
    QPushButton* variantPick_ = nullptr;
    QWidget* handBackPanel_ = nullptr;
    QPushButton* handBack_ = nullptr;
    QButtonGroup* scrap_ = nullptr;
    QAction* groupMenu_ = nullptr;
    QAction* bulk_ = nullptr;
};
