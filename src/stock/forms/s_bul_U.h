#pragma once

// The stock finder Ts_bul_F ("STOK ARAMA FORMU"): the stock cards of Data.stok_2 in the order of
// the search criterion (bound to dty_ayar.S_BUL_DEFAULTINDEXI); typing goes to the nearest card,
// "Aramayı Filtrele" keeps the cards whose texts contain the search (Turkish i/ı folded) and, with
// "0 Kalanı Gösterme", those with something left. Enter, "&TAMAM" or a double click chooses, Esc or
// "İ&PTAL" cancels; choice() is the result (the chosen card is the current row of Data.stok_2, and
// whether the return box was ticked). "Yeni Stok Ekle" makes a card through the stock card and
// returns it. Opened for a return document (FinderRequest), its return box starts ticked.
//
// yalanci_showmodal is the scanner entry of the invoice and production barcode panels: the dialog
// is never shown; the scanned text is looked up (weighed barcodes, variant barcodes) and chosen as
// if the user had picked the row (never as a return); the weighed quantity and the variant come
// back with the choice. An unknown barcode gets the Tuyari_F notice.

#include <QString>
#include <functional>

#include "stock/finder.h"
#include "stock/forms/finder_request.h"
#include "ui/screen.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace core {
class TData;
}
namespace ui {
class DbCheckBox;
class DbGrid;
class DbRadioGroup;
} // namespace ui

class Ts_bul_F : public ui::Screen {
    Q_OBJECT

public:
    struct Hooks {
        // The stock card form, opened for a new card: the key of the card posted there (0: none),
        // which the finder then chooses.
        std::function<qint64()> stockCard;
        // Shows the unknown-barcode notice for the scanned text (default: Tuyari_F).
        std::function<void(const QString&)> unknownBarcode;
    };

    explicit Ts_bul_F(core::TData& data, Hooks hooks = {}, QWidget* parent = nullptr,
                      stock::FinderRequest request = {});
    ~Ts_bul_F() override;

    QLineEdit* searchEdit() const { return edit_; }
    ui::DbGrid* grid() const { return grid_; }
    ui::DbRadioGroup* criterionGroup() const { return criterion_; }
    QCheckBox* returnBox() const { return return_; }
    QCheckBox* zeroBox() const { return zero_; }
    ui::DbCheckBox* boundZeroBox() const { return boundZero_; }
    QCheckBox* automaticVariantsBox() const { return automaticVariants_; }
    QWidget* serialPanel() const { return serialPanel_; }
    QPushButton* button(const QString& objectName) const;

    // The scanner entry: looks the text of the open form's barcode edit up (the caller passes it)
    // and chooses its card; nothing is shown but the notices. The pick, with the weighed quantity
    // and the variant of the barcode when it has them.
    stock::StockPick yalanci_showmodal(const QString& scannedText);

    // konumlan: goes to the nearest card of the search text in the current criterion's order.
    void konumlan();
    // "Aramayı Filtrele" and the "0 Kalanı Gösterme" boxes.
    void filtrele();
    // TAMAM and İPTAL. tamam chooses the current card; confirm (the button, Enter, a double click)
    // first refuses a typed text that matches no card, saying so.
    void tamam();
    void confirm(bool fromList);
    void iptal();
    // "Yeni Stok Ekle".
    void yeniStokEkle();

    // İPTAL, Esc and the title bar close without a choice.
    void done(int result) override;

    // What the finder closed with (after exec or the scanner entry): nothing until TAMAM.
    const stock::StockPick& choice() const { return choice_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void prepare();
    void criterionClicked(int criterion);
    void closeWork();
    bool zeroBoxChecked() const;
    QVariant currentKey() const;

    core::TData& data_;
    Hooks hooks_;
    stock::FinderRequest request_;
    QLineEdit* edit_ = nullptr;
    ui::DbRadioGroup* criterion_ = nullptr;
    ui::DbGrid* grid_ = nullptr;
    QCheckBox* return_ = nullptr;
    QCheckBox* zero_ = nullptr;
    ui::DbCheckBox* boundZero_ = nullptr;
    QCheckBox* automaticVariants_ = nullptr;
    QWidget* serialPanel_ = nullptr;
    QVariant placedOn_; // the card the search text placed the list on
    stock::StockPick choice_;
    bool scannerMode_ = false;
    bool prepared_ = false;
    bool closed_ = false;
};
