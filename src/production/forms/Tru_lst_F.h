#pragma once

// The production list Tru_lst_F on the report screen, in three modes:
//   List     "ÜRETİM LİSTESİ": the records of `uretim`, orders hidden at start;
//   Orders   "ÜRETİM SİPARİŞLERİ LİSTESİ": the state box held on the order word;
//   Picker   "ÜRETİM SİPARİŞİNİ SEÇİNİZ..": the orders, no subtotals; "Yeni Parçalı Üretim Oluştur"
//            hands the chosen order to the production screen, asking it to start a partial
//            production of it. A split record is refused there and hands nothing over.
// The subtotals per currency (or in the own currency) in ru_tmp, the spreadsheet export and the
// print Tyu_lst_F. "Ü&retim" hands the record over as the list's result (handOff(): Production
// for a production, ProductionSplit for a split, with its AUTO_URNO) and closes; the opener's
// router follows it. Opened with a production to stand on (sent back by the production screen),
// the list is filled at once and stands on it.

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

    // standOn: the AUTO_URNO of the production to stand on when the list shows (0: none).
    Tru_lst_F(core::TData& data, Mode mode, Hooks hooks, int standOn = 0, QWidget* parent = nullptr);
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
    // The screen's result: the production screen to open next with the record handed over (None
    // when nothing was handed over).
    const core::HandOff<core::ProductionHandOff>& handOff() const { return handOff_; }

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
    int standOn_ = 0;
    QString ownSymbol_;
    bool locatedAtShow_ = false;
    QPushButton* open_ = nullptr;
    QPushButton* stock_ = nullptr;
    QCheckBox* hideOrders_ = nullptr;
    QCheckBox* hideQuotes_ = nullptr;
    core::HandOff<core::ProductionHandOff> handOff_;
};
