#pragma once

// The rate window Ts_hkur_F ("Bu Harekete Ait Döviz Kuru") of the stock movement form: the buying
// and selling rate of the current movement (Data.s_hrkt), "Kaydet (F2)" / "İptal Et (F3)", "Kur
// &Aktar" with the rates valid at the movement's moment or now, "&Yeni Kur Girişi" (the currency
// card), "Bilgi.." and "Çıkış" (Esc). A typed rate reaches its field when the window closes.

#include <functional>

#include "ui/screen.h"

class QMenu;
class QPushButton;

namespace core {
class TData;
}
namespace ui {
class DbCurrencyEdit;
class Navigator;
}

class Ts_hkur_F : public ui::Screen {
    Q_OBJECT

public:
    // `currencyCard`: the main menu's currency card; empty leaves "&Yeni Kur Girişi" disabled.
    Ts_hkur_F(core::TData& data, std::function<void()> currencyCard, QWidget* parent = nullptr);
    ~Ts_hkur_F() override;

    ui::DbCurrencyEdit* buyingEdit() const { return buying_; }
    ui::DbCurrencyEdit* sellingEdit() const { return selling_; }
    QMenu* transferMenu() const { return menu_; }
    QPushButton* button(const QString& objectName) const;

    // "İşlem Anındaki Kuru Aktar" and "Şu An Geçerli Kuru Aktar".
    void takeRatesOfMovement();
    void takeRatesOfNow();

private:
    void build();

    core::TData& data_;
    std::function<void()> currencyCard_;
    ui::DbCurrencyEdit* buying_ = nullptr;
    ui::DbCurrencyEdit* selling_ = nullptr;
    ui::Navigator* navigator_ = nullptr;
    QMenu* menu_ = nullptr;
};
