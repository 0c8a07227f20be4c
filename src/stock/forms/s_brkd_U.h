#pragma once

// The barcodes form Ts_barkod_F of the card current in Data.stok: the grid of the card's barcodes
// with its navigator (F4 new, F2 save, F3 cancel, Ctrl+F3 delete), the card's variant rows, a new
// general barcode ("Genel Barkod Yap") and a new barcode tied to the selected variant row
// ("<=   Alt Kırımla Eşleştir") with the variant fields a scan of it selects. What is typed as a
// general barcode is copied into the variant barcode edit, so one scan serves either button. A
// card without variant rows offers the general barcode only, with the explanation why. Enter in
// either new-barcode edit runs its button.

#include "ui/screen.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace core {
class TData;
}
namespace ui {
class DbGrid;
class Navigator;
} // namespace ui

class Ts_barkod_F : public ui::Screen {
    Q_OBJECT

public:
    explicit Ts_barkod_F(core::TData& data, QWidget* parent = nullptr);
    ~Ts_barkod_F() override;

    QLineEdit* generalEdit() const { return general_; }
    QLineEdit* variantEdit() const { return variant_; }
    QComboBox* fieldChoice() const { return choice_; }
    QPushButton* generalButton() const { return generalButton_; }
    QPushButton* variantButton() const { return variantButton_; }
    QGroupBox* variantGroup() const { return variantGroup_; }
    QLabel* note() const { return note_; }
    ui::DbGrid* barcodeGrid() const { return barcodes_; }
    ui::DbGrid* variantGrid() const { return variants_; }
    ui::Navigator* navigator() const { return navigator_; }

    // "Genel Barkod Yap" and "<=   Alt Kırımla Eşleştir".
    void makeGeneralBarcode();
    void matchVariant();
    // The help picture's two messages.
    void showHelp();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void prepareOnShow();

    core::TData& data_;
    QLineEdit* general_ = nullptr;
    QLineEdit* variant_ = nullptr;
    QComboBox* choice_ = nullptr;
    QPushButton* generalButton_ = nullptr;
    QPushButton* variantButton_ = nullptr;
    QGroupBox* variantGroup_ = nullptr;
    QLabel* note_ = nullptr;
    ui::DbGrid* barcodes_ = nullptr;
    ui::DbGrid* variants_ = nullptr;
    ui::Navigator* navigator_ = nullptr;
    bool prepared_ = false;
};
