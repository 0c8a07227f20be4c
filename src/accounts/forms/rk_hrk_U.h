#pragma once

// The cash book Trk_hrk_F ("KASA HAREKET RAPORU", or "BUGÜNKÜ KASA HAREKETLERİ" in today's mode)
// on the report screen: the account movements from the cash side (`c_hrkt_2`) narrowed by the
// movement criteria and by a start and end moment; the carry-over before the start
// ("DEVREDEN MİKTAR"), the general total ("GENEL TOPLAM") and the list total ("GÖRÜNTÜLENEN
// LİSTENİN TOPLAMI") per kind and currency, and each row's running balance. The engine is
// accounts/cash_book.h; this screen reads the criteria and shows the results.

#include <functional>

#include "accounts/cash_book.h"
#include "platform/sheet.h"
#include "ui/report_screen.h"
#include "ui/report_sheet.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace core {
class TData;
}
namespace ui {
class DbGrid;
}

class Trk_hrk_F : public ui::ReportScreen {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> accountCard;  // the account card on the current Data.cari
        std::function<void()> movementForm; // the movement form on Data.c_hrkt, as "Kasa Hareket Formu"
        std::function<bool()> finder;       // the account finder; true when confirmed (Data.cari_2)
    };
    // The book lists every cash movement the criteria give, or today's only ("BUGÜNKÜ KASA
    // HAREKETLERİ", the criteria fixed).
    enum class Mode { Report, Today };
    Trk_hrk_F(core::TData& data, Hooks hooks, Mode mode = Mode::Report, QWidget* parent = nullptr);
    ~Trk_hrk_F() override;

    QCheckBox* linkedBox() const { return linked_; }
    QLabel* rangeLabel() const { return rangeLabel_; }
    ui::DbGrid* carryOverGrid() const { return carryGrid_; }
    ui::DbGrid* listTotalGrid() const { return listGrid_; }
    QPushButton* cardButton() const { return card_; }
    QPushButton* movementButton() const { return movement_; }
    bool todayMode() const { return today_; }

    void openAccount();       // "&Cari Kartını Aç"
    void openMovement();      // "&Hrkt.Kartını Aç"
    void findAccountCode();   // ".." at "Cari Kodu"
    void findAccountNumber(); // ".." at "Auto.Cari No"
    void showInformation();   // "Bilgilendirme.."
    void updateRangeLabel();
    void exportList();
    // The spreadsheet: with a start date the carry-over first, then the list, the list's totals and
    // the general totals, each under its heading.
    platform::Sheet exportSheet();
    void writeExport(const QString& path); // the same sheet streamed into a file, as "Excele Gönder" writes it
    void printList();

    // The engine's results of the last listing.
    const accounts::CashBookTotals& totals() const { return totals_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    ui::ListSheetOptions exportOptions();
    ui::ListSheetExtras exportExtras(const ui::ListSheetOptions& options);
    void buildCriteria();
    void buildTotals();
    void criteria(ui::CriteriaBuilder& b) const;
    accounts::CashWindow window() const;
    void computeCarryOver();
    void computeTotals();
    void calcFields(db::Table& t) const;
    void askRelist();
    bool debitCreditApart() const;
    void clearAll();

    core::TData& data_;
    Hooks hooks_;
    bool today_ = false;
    QCheckBox* linked_ = nullptr;
    QLabel* rangeLabel_ = nullptr;
    QPushButton* card_ = nullptr;
    QPushButton* movement_ = nullptr;
    ui::DbGrid* carryGrid_ = nullptr;
    ui::DbGrid* listGrid_ = nullptr;
    QWidget* carryPanel_ = nullptr;
    std::vector<accounts::CashGroup> carryOver_;
    accounts::CashBookTotals totals_;
    QString startDateText_;
    QString startTimeText_;
};
