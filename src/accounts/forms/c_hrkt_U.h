#pragma once

// The account movement screen Tc_hrkt_F ("CARİ HAREKET FORMU") on Data.c_hrkt, the movements of
// the account current in Data.cari: direction, entry in own or foreign currency and the balance it
// counts in, the two amounts with the movement's own rates (the rate window Tc_hkur_F), codes,
// dates, kind with its buttons (cheque and bond pass-on through Tcek_senet_sorgu_F, instalments,
// bank panel), document number, the collected flag and the editable grid of all the account's
// movements ("&TÜM HAREKETLERİ"). The same screen serves the cash movements ("Kasa Hareket
// Formu"), collections and payments.
//
// F4 new, F2 save, F3 cancel, Ctrl+F3 delete, F9 "Cari B&ul", F10 "&Cari Kartını Aç", Esc closes
// (asking to save a pending row). The movement rules do everything the row itself needs; the
// screen's own rules are accounts/movement_entry.h. Screens of other parts of the program are
// reached through the hooks; a button whose screen is not offered is disabled.

#include <QHash>
#include <functional>
#include <optional>

#include "accounts/movement_request.h"
#include "core/forms/record_screen.h"

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace core {
class TData;
}
namespace ui {
class DbCheckBox;
class DbComboBox;
class DbGrid;
class DbRadioGroup;
class Navigator;
} // namespace ui

class Tc_hrkt_F : public core::RecordScreen {
    Q_OBJECT

public:
    struct Hooks {
        std::function<void()> accountCard;  // the main menu's account card
        std::function<void()> balanceCard;  // the balance card of the current account
        std::function<bool()> finder;       // the account finder; true when an account was chosen (cari_2)
        std::function<void()> currencyCard; // the main menu's currency card
        // The receipt (credit) or payment voucher (debit) of the current movement.
        std::function<void(bool debit)> receipt;
        // The instalment sale screen on the account "TAKSİT" hands over (instalmentAccount()), opened
        // by the opener once this screen has closed; without it "TAKSİT" stays disabled.
        std::function<void(double account)> instalmentSale;
    };

    // `request`: the new row the opener asks for, started when the screen first shows (see
    // accounts::startRequestedMovement).
    explicit Tc_hrkt_F(core::TData& data, Hooks hooks = {}, QWidget* parent = nullptr,
                       accounts::MovementRequest request = accounts::MovementRequest::None);
    ~Tc_hrkt_F() override;

    // The cash movement screen: "Kasa Hareket Formu" and its first page caption.
    void setCashMode();

    QTabWidget* pages() const { return pages_; }
    QLabel* heading() const { return heading_; }
    QWidget* control(const QString& field) const { return controls_.value(field); }
    ui::DbGrid* grid() const { return grid_; }
    QGroupBox* ownGroup() const { return ownGroup_; }
    QGroupBox* foreignGroup() const { return foreignGroup_; }
    QWidget* currencyLine() const { return currencyLine_; }
    QWidget* bankPanel() const { return bankPanel_; }
    QFrame* explanationPanel() const { return explanation_; }

    // ch_doviz_nesneleri_gorunumu, ch_tutarlarin_enabled_ve_basliklari, the receipt caption and the
    // kind rules (DBComboBox_ISL_TURChange) for the kind `kind` (the row's kind when null).
    void updateCurrencyControls();
    void updateAmountControls();
    void updateReceiptCaption();
    void applyKindRules(const QString& kind = QString());

    // The screen's result: the account (CARINO, 0 when the row has none) that "TAKSİT" handed over
    // to the instalment sale screen as it closed this screen; none otherwise.
    std::optional<double> instalmentAccount() const { return instalmentAccount_; }

    // The commands.
    void foreignBoxClicked();
    void rateButton();
    void pickButton();
    void printReceipt();
    void openAccountCard();
    void openBalanceCard();
    void findAccount();
    void setDirectionFromPanel(bool debit);
    void openHelpVideo();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    QWidget* buildHeader();
    QWidget* buildRecordPage();
    QWidget* buildGridPage();
    QLayout* buildToolBar();
    QFrame* buildExplanationPanel(QWidget* page);
    void prepareOnShow();
    void fillLists();
    void followRecord();
    bool refusedWhileEditing();
    bool refusedWithoutCardRight();
    void reapply();

    Hooks hooks_;
    accounts::MovementRequest request_;
    std::optional<double> instalmentAccount_;
    QHash<QString, QWidget*> controls_;
    QLabel* heading_ = nullptr;
    QTabWidget* pages_ = nullptr;
    ui::DbGrid* grid_ = nullptr;
    ui::DbCheckBox* foreignBox_ = nullptr;
    QWidget* currencyLine_ = nullptr;
    QGroupBox* ownGroup_ = nullptr;
    QGroupBox* foreignGroup_ = nullptr;
    ui::DbComboBox* symbolCombo_ = nullptr;
    ui::DbComboBox* kindCombo_ = nullptr;
    ui::DbComboBox* bankCombo_ = nullptr;
    QLabel* ownSymbol_ = nullptr;
    QWidget* bankPanel_ = nullptr;
    QFrame* explanation_ = nullptr;
    bool prepared_ = false;
};
