#pragma once

// The balance card Tc_bky_F ("Cari Bakiye Formu") of the current account: the page "Bakiye &Kaydı"
// with one balance row (carried-over amounts typed, movement and total balances shown, the
// currency chosen from the offered list for a new row, limits and limit warnings) and the page
// "&Tüm Bakiyesi" with all the account's rows. "&Cari Kartını Aç" (F10), "Cari B&ul" (F9),
// "Bakiye Güncelle", the information button and "Çıkış" (Esc); F4/F2/F3/Ctrl+F3 on the rows.

#include <QHash>
#include <functional>

#include "core/forms/record_screen.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace core {
class TData;
}
namespace ui {
class DbComboBox;
class DbGrid;
class Navigator;
} // namespace ui

class Tc_bky_F : public core::RecordScreen {
    Q_OBJECT

public:
    struct Hooks {
        std::function<void()> accountCard; // the main menu's account card
        std::function<bool()> finder;      // the account finder; true when an account was chosen (cari_2)
    };

    enum Page { RecordPage, AllPage };

    explicit Tc_bky_F(core::TData& data, Hooks hooks = {}, QWidget* parent = nullptr);
    ~Tc_bky_F() override;

    QTabWidget* pages() const { return pages_; }
    QWidget* control(const QString& field) const { return controls_.value(field); }
    ui::DbComboBox* currencyBox() const { return currencyBox_; }
    QGroupBox* limitGroup() const { return limits_; }
    ui::DbGrid* grid() const { return grid_; }

    // bakiye_form_ebatini_duzenle and para_renklerini_duzenle.
    void bakiye_form_ebatini_duzenle();
    void para_renklerini_duzenle();
    // b_edityadainsertseuyar: true when refused (the row is being edited).
    bool b_edityadainsertseuyar();

    void openAccountCard();
    void findAccount();
    void recomputeBalances();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    QWidget* buildRecordPage();
    QWidget* buildAllPage();
    void followState();

    Hooks hooks_;
    QHash<QString, QWidget*> controls_;
    QTabWidget* pages_ = nullptr;
    ui::DbComboBox* currencyBox_ = nullptr;
    QLabel* currencyText_ = nullptr;
    QCheckBox* limitUse_ = nullptr;
    QGroupBox* limits_ = nullptr;
    ui::DbGrid* grid_ = nullptr;
    bool prepared_ = false;
};
