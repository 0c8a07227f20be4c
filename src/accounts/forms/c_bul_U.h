#pragma once

// The account finder Tc_bul_F ("CARİ ARAMA FORMU") over Data.cari_2: the typed text positions the
// list by the chosen criterion (a key search, every account stays listed), "Aramayı Filtrele"
// narrows it to the accounts containing the text, "&TAMAM" (Enter, a double click) confirms the
// current account (the finder's result, chosen()), "İ&PTAL" (Esc) leaves without one, "Yeni Cari
// Ekle" adds an account through the account card and confirms it. The criterion persists in
// dty_ayar.C_BUL_DEFAULTINDEXI. A typed text that matches no account confirms nothing: while the
// list stands on the row the text placed it on and that row does not match (or the list is empty),
// "&TAMAM" and Enter in the text say so and the finder stays open; a row the user moved to in the
// list, or chose there (Enter in the list, a double click), is confirmed as it is.

#include <QVariant>
#include <functional>

#include "ui/screen.h"

class QLineEdit;
class QPushButton;

namespace core {
class TData;
}
namespace ui {
class DbGrid;
class DbRadioGroup;
} // namespace ui

class Tc_bul_F : public ui::Screen {
    Q_OBJECT

public:
    // `accountCard` opens the account card (on a new row, for this finder) and gives the key
    // of the account posted there (0: none), which the finder then chooses; empty leaves "Yeni Cari
    // Ekle" disabled.
    explicit Tc_bul_F(core::TData& data, std::function<double()> accountCard = {}, QWidget* parent = nullptr);
    ~Tc_bul_F() override;

    QLineEdit* searchEdit() const { return search_; }
    ui::DbRadioGroup* criteria() const { return criteria_; }
    ui::DbGrid* grid() const { return grid_; }
    QPushButton* button(const QString& objectName) const;

    // konumlan, oxButton1Click, SpeedButtonTAMAMClick, SpeedButtonIPTALClick, btn_yenicariekleClick.
    void konumlan();
    void filterList();
    void confirm();
    void confirmFromList();
    void cancel();
    void addNewAccount();
    // The finder's result: the user confirmed an account, the current row of Data.cari_2.
    bool chosen() const { return chosen_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void criterionClicked(int position);
    void confirmChoice(bool fromList);
    QVariant currentKey() const;

    core::TData& data_;
    std::function<double()> accountCard_;
    QLineEdit* search_ = nullptr;
    ui::DbRadioGroup* criteria_ = nullptr;
    ui::DbGrid* grid_ = nullptr;
    bool prepared_ = false;
    bool chosen_ = false;
    QVariant placedOn_; // the account the typed text placed the list on
};
