#pragma once

// The invoice special settings Tia_fd2_F ("Fatura Özel Ayarları"): three switches of the program
// options `prg_ayar` and the purchase-price switch of `i_ayar`, which is shown only while the
// average-purchase-price switch is off. A navigator posts or cancels `prg_ayar`; the screen has no
// keyboard shortcuts. Closing asks about pending option changes (Yes posts, No cancels) and loads
// the options into the program, which closes `prg_ayar`. The `i_ayar` switch stays pending with the
// company settings.

#include "ui/screen.h"

namespace core {
class TData;
class TData2;
} // namespace core
namespace ui {
class DbCheckBox;
class Navigator;
} // namespace ui

class Tia_fd2_F : public ui::Screen {
    Q_OBJECT

public:
    Tia_fd2_F(core::TData& data, core::TData2& data2, QWidget* parent = nullptr);

    ui::DbCheckBox* purchasePriceBox() const { return purchasePrice_; }
    ui::DbCheckBox* averagePriceBox() const { return averagePrice_; }
    ui::Navigator* navigator() const { return navigator_; }

    void done(int result) override;

private:
    void updatePurchasePriceBox();

    core::TData2& data2_;
    ui::DbCheckBox* purchasePrice_ = nullptr;
    ui::DbCheckBox* averagePrice_ = nullptr;
    ui::Navigator* navigator_ = nullptr;
};
