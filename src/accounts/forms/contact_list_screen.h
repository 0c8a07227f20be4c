#pragma once

// What the phone book and the black list share on the report screen over Data.cari_2: the sort
// radio group bound to dty_ayar.C_BUL_DEFAULTINDEXI (their own order of criteria), the position box
// (a key search by the chosen criterion, every account stays listed), "&Cari Kartını Aç" (F10, a
// double click), the spreadsheet export of the listed rows (every cell as text, no decimals note)
// and the print Tyc_tlf_F. Closing posts the settings row; the report screen clears the filter.

#include <functional>

#include "ui/report_screen.h"

class QLineEdit;
class QPushButton;

namespace core {
class TData;
}
namespace ui {
class DbRadioGroup;
}

namespace accounts {

class ContactListScreen : public ui::ReportScreen {
    Q_OBJECT
public:
    // `criteria`: how many sort criteria the screen offers (5 or 4).
    ContactListScreen(core::TData& data, const QString& title, int criteria, const QString& positionCaption,
                      std::function<void()> accountCard, QWidget* parent);
    ~ContactListScreen() override;

    ui::DbRadioGroup* criteriaRadio() const { return criteria_; }
    QLineEdit* positionEdit() const { return position_; }
    QPushButton* cardButton() const { return card_; }

    // konumlan, DBRadioGroup1Click, carikartini_acClick, SpeedButton_excele_gonderClick, yazdirClick.
    void konumlan();
    void criterionClicked(int position);
    void openAccountCard();
    void exportList();
    void printList();

protected:
    core::TData& data_;
    // Locates Data.cari on the highlighted row; false when it is gone.
    bool locateHighlighted();
    QString printTitle_;

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int criteriaCount_;
    std::function<void()> accountCard_;
    ui::DbRadioGroup* criteria_ = nullptr;
    QLineEdit* position_ = nullptr;
    QPushButton* card_ = nullptr;
};

} // namespace accounts
