#pragma once

// The inventory report Trs_env_F on the report screen, over the cards of Data.stok. One form, two
// reports chosen by the opener:
//   valuation ("Envanter", "STOK ENVANTERİ"): the remaining stock's cost at the card's purchase
//     price, net of its purchase discount, without and with VAT, per currency; "Bilgi" explains.
//   in/out ("Stok Giriş Çıkış Raporu", "STOK GİRİŞ-ÇIKIŞ RAPORU"): carried over, in, out and
//     remaining per card and, below, per variant of the current card, over all depots or one
//     chosen depot ("---" the empty depot), with one grand-total row.
// Prints Tys_env_F (valuation) or Tys_g_c_F (in/out).

#include <functional>

#include "ui/report_screen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace core {
class TData;
}
namespace ui {
class DbGrid;
}

class Trs_env_F : public ui::ReportScreen {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> stockCard;   // the stock card on the current Data.stok row
        std::function<bool()> stockFinder; // true when a card was chosen (Data.stok_2)
    };

    Trs_env_F(core::TData& data, bool valuation, Hooks hooks, QWidget* parent = nullptr);
    ~Trs_env_F() override;

    bool valuation() const { return valuation_; }
    QComboBox* depotCombo() const { return depot_; }
    QCheckBox* zeroCheck() const { return zero_; }
    ui::DbGrid* variantGrid() const { return variants_; }
    QPushButton* cardButton() const { return card_; }
    QPushButton* infoButton() const { return info_; }
    // The chosen depot: nullopt for all depots, "" for "---" (the empty depot).
    std::optional<QString> chosenDepot() const;

    void alt_toplami_hesapla();
    void butongorunurlukleri();
    void stokkartini_ac();
    void bilgi(); // "Bilgi"
    void exportList();
    void printList();

protected:
private:
    void buildColumns();
    void buildCriteria();
    void fillLists();
    void criteria(ui::CriteriaBuilder& b);
    void beforeApply();
    void applyDepot();
    void fitColumns();

    core::TData& data_;
    bool valuation_;
    Hooks hooks_;
    QComboBox* depot_ = nullptr;
    QCheckBox* zero_ = nullptr;
    ui::DbGrid* variants_ = nullptr;
    QPushButton* card_ = nullptr;
    QPushButton* info_ = nullptr;
};
