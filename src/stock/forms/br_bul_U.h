#pragma once

// The barcode finder Tbr_bul_F ("Barkod Arama Formu"): every barcode of s_barkod (view s_barkod_3,
// opened while the screen shows) in an editable grid with the barcode's stock name; the edit
// "Barkodu :" goes to the barcode typed exactly; "Stok &Kartı" (F6) goes to the barcode's stock
// card. The rules of barcode rows are those of s_barkod.

#include <functional>

#include "ui/screen.h"

class QLineEdit;

namespace core {
class TData;
}
namespace ui {
class DbGrid;
class Navigator;
} // namespace ui

class Tbr_bul_F : public ui::Screen {
    Q_OBJECT

public:
    struct Hooks {
        // The stock card on the card current in Data.stok.
        std::function<void()> stockCard;
    };

    explicit Tbr_bul_F(core::TData& data, Hooks hooks = {}, QWidget* parent = nullptr);
    ~Tbr_bul_F() override;

    QLineEdit* barcodeEdit() const { return edit_; }
    ui::DbGrid* grid() const { return grid_; }

    // A key release in "Barkodu :": the barcode equal to the text, when there is one.
    void locateBarcode();
    // "Stok &Kartı".
    void openStockCard();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void openBarcodes();

    core::TData& data_;
    Hooks hooks_;
    QLineEdit* edit_ = nullptr;
    ui::DbGrid* grid_ = nullptr;
    ui::Navigator* navigator_ = nullptr;
};
