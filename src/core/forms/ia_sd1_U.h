#pragma once

// The weighed-product barcode settings Tia_sd1_F, opened from the company settings: whether scanned
// barcodes carry a quantity, which ones, the character positions of the article number and of the
// quantity, and the divisor of the quantity. Its values stay pending in `i_ayar` and are posted or
// cancelled with the rest of the company settings. Closing (its exit button or Esc) checks the
// positions and the choice while the quantity switch is on.

#include "ui/screen.h"

class QGroupBox;

namespace core {
class TData;
}
namespace ui {
class DbRadioGroup;
class DbLineEdit;
} // namespace ui

class Tia_sd1_F : public ui::Screen {
    Q_OBJECT

public:
    explicit Tia_sd1_F(core::TData& data, QWidget* parent = nullptr);

    // The checks of the exit; true when the screen may close.
    bool checkBeforeClose();
    QWidget* control(const QString& field) const;
    QGroupBox* rangesGroup() const { return ranges_; }
    ui::DbLineEdit* prefixEdit() const { return prefix_; }

    void done(int result) override;

private:
    void updateVisibility();

    core::TData& data_;
    QGroupBox* ranges_ = nullptr;
    QGroupBox* divisor_ = nullptr;
    ui::DbRadioGroup* which_ = nullptr;
    ui::DbLineEdit* prefix_ = nullptr;
};
