#pragma once

// The production list Tru_lst_F on the report screen, in three modes:
//   List     "ÜRETİM LİSTESİ": the records of `uretim`, orders hidden at start;
//   Orders   "ÜRETİM SİPARİŞLERİ LİSTESİ": the state box held on the order word;
//   Picker   "ÜRETİM SİPARİŞİNİ SEÇİNİZ..": the orders, no subtotals; "Yeni Parçalı Üretim Oluştur"
//            hands the chosen order to the production screen, which starts a partial production
//            of it. A split record is refused there and leaves no request behind.
// The subtotals per currency (or in the own currency) in ru_tmp, the spreadsheet export and the
// print Tyu_lst_F. "Ü&retim" hands the record over (handOff() Production for a
// production, ProductionSplit for a split; acilacak_uretim_no its AUTO_URNO) and closes; the opener's router follows it.

#include <functional>

#include "core/startup/hand_off.h"
#include "ui/report_screen.h"

class QCheckBox;
class QPushButton;

namespace core {
class TData;
}

class Tru_lst_F : public ui::ReportScreen {
    Q_OBJECT
public:
    enum class Mode { List, Orders, Picker };
    struct Hooks {
        std::function<void()> stockCard;     // the stock card on the current Data.stok row
        std::function<bool()> stockFinder;   // true when a stock was chosen (Data.stok_2)
        std::function<bool()> accountFinder; // true when an account was chosen (Data.cari_2)
    };

    Tru_lst_F(core::TData& data, Mode mode, Hooks hooks, QWidget* parent = nullptr);
    ~Tru_lst_F() override;

    static QString titleOf(Mode mode);
    Mode mode() const { return mode_; }
    QPushButton* openButton() const { return open_; }
    QPushButton* stockButton() const { return stock_; }
    QCheckBox* hideOrdersBox() const { return hideOrders_; }
    QCheckBox* hideQuotesBox() const { return hideQuotes_; }

    void uretimini_ac();    // "Ü&retim" / "Yeni Parçalı Üretim Oluştur"
    void stok_kartini_ac(); // "St&ok Kartı"
    void alt_toplami_hesapla();
    void applySubtotalLayout();
    void exportList();
    void printList();
    // The screen's result: the production screen to open next (None when nothing was handed over).
    core::ProductionHandOff handOff() const { return handOff_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildColumns();
    void buildCriteria();
    void fillLists();
    void criteria(ui::CriteriaBuilder& b);
    void showStateChecks();

    core::TData& data_;
    Mode mode_;
    Hooks hooks_;
    QString ownSymbol_;
    bool locatedAtShow_ = false;
    QPushButton* open_ = nullptr;
    QPushButton* stock_ = nullptr;
    QCheckBox* hideOrders_ = nullptr;
    QCheckBox* hideQuotes_ = nullptr;
    core::ProductionHandOff handOff_ = core::ProductionHandOff::None;
};
