#pragma once

// The invoice default settings Tia_fd1_F on the row of `dty_ayar`: a sales block and a purchase
// block, each with its switch and two sliding panels, "GENEL" (default account with its card data
// and the finder "(F9)", state word, VAT inclusion, the sample invoice and waybill dates) and
// "ÖZEL" (currency pricing with its symbol and the account-currency box, the due date with its
// days, the open-new-invoice box). Below, the company's "ignore the product discount" switch of
// `i_ayar` with its worked example (pending with the company settings). While the screen shows,
// core::ruleContext().invoiceDefaults is set and a post of `dty_ayar` runs the currency checks, sliding the
// refused side to "ÖZEL". Closing asks about pending edits (Yes posts, a refused post keeps the
// screen open; No cancels). A navigator posts and cancels without keyboard shortcuts.

#include <QDate>
#include <array>
#include <functional>
#include <optional>

#include "core/settings/invoice_defaults_rules.h"
#include "ui/screen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace core {
class TData;
}
namespace ui {
class DbCheckBox;
class DbComboBox;
class DbLineEdit;
class Navigator;
} // namespace ui

class Tia_fd1_F : public ui::Screen {
    Q_OBJECT

public:
    struct Hooks {
        // The account finder; the chosen account's AUTO_CARINO, nullopt when none was chosen.
        std::function<std::optional<qint64>()> findAccount;
        // The currency card screen (the main menu's "Döviz Kart Kaydı").
        std::function<void()> currencyCards;
    };

    // The parts of one side's block.
    struct Block {
        ui::DbCheckBox* on = nullptr;
        QWidget* general = nullptr;
        QWidget* special = nullptr;
        QPushButton* slide = nullptr;
        ui::DbLineEdit* account = nullptr;
        QPushButton* find = nullptr;
        // Tic.Ünvanı, Adı, Soyadı, Adresi, V.D., Hes.No
        std::array<QLineEdit*, 6> accountData{};
        ui::DbComboBox* state = nullptr;
        ui::DbComboBox* vat = nullptr;
        QLineEdit* invoiceDate = nullptr;
        ui::DbCheckBox* waybill = nullptr;
        QLineEdit* waybillDate = nullptr;
        ui::DbCheckBox* currency = nullptr;
        QWidget* currencyGroup = nullptr;
        ui::DbComboBox* symbol = nullptr;
        ui::DbCheckBox* accountCurrency = nullptr;
        ui::DbCheckBox* due = nullptr;
        ui::DbComboBox* dueDays = nullptr;
        QLineEdit* dueDate = nullptr;
        ui::DbCheckBox* openNew = nullptr;
    };

    Tia_fd1_F(core::TData& data, Hooks hooks = {}, QWidget* parent = nullptr);
    ~Tia_fd1_F() override;

    const Block& block(core::InvoiceSide side) const { return blocks_[index(side)]; }
    ui::DbCheckBox* discountBox() const { return discountBox_; }
    QLabel* exampleDiscount() const { return exampleDiscount_; }
    QLabel* exampleTotal() const { return exampleTotal_; }
    ui::Navigator* navigator() const { return navigator_; }
    QPushButton* exitButton() const { return exit_; }

    // satis_faturasi_cari_bilgilerini_getir / alis_faturasi_cari_bilgilerini_getir
    void showAccount(core::InvoiceSide side);
    // satis_faturasina_cari_bul_bilgilerini_aktar / alis_faturasina_cari_bul_bilgilerini_aktar
    void pickAccount(core::InvoiceSide side);
    // The slide button: "GENEL" in view when it shows anything but ">", else "ÖZEL".
    void slide(core::InvoiceSide side);
    void showGeneral(core::InvoiceSide side);
    void showSpecial(core::InvoiceSide side);
    bool showsSpecial(core::InvoiceSide side) const;
    void currencyClicked(core::InvoiceSide side);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    static int index(core::InvoiceSide side) { return side == core::InvoiceSide::Sales ? 0 : 1; }
    QWidget* buildBlock(core::InvoiceSide side);
    QWidget* buildGeneral(core::InvoiceSide side);
    QWidget* buildSpecial(core::InvoiceSide side);
    QWidget* buildDiscountExample();
    void fillSymbols(core::InvoiceSide side);
    void updateSampleDates(core::InvoiceSide side);
    void updateCurrencyGroup(core::InvoiceSide side);
    void updateDiscountExample();
    core::InvoiceSide focusedSide() const;

    core::TData& data_;
    Hooks hooks_;
    std::array<Block, 2> blocks_{};
    ui::DbCheckBox* discountBox_ = nullptr;
    QLabel* exampleDiscount_ = nullptr;
    QLabel* exampleTotal_ = nullptr;
    ui::Navigator* navigator_ = nullptr;
    QPushButton* exit_ = nullptr;
    QWidget* sink_ = nullptr; // takes the focus at close so that a typed value is written
};
