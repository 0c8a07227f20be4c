#pragma once

// The stock transfer screen Ts_virman_F ("STOK HAREKET VİRMAN İŞLEMİ"): a quantity of one card moved
// from one variant (exit side "ÇIKIŞ BİLGİSİ") to another (entry side "GİRİŞ BİLGİSİ") as two
// movements, written together by stock::writeTransfer. The stock is chosen through the stock
// finder (also at once when the screen opens, F5 "Stok &Bul"); each side's variant can be picked
// from the card's balance rows. "&VİRMAN İŞLEMİNİ TAMAMLA" checks and writes, "KAPAT" (Esc) closes
// without writing anything.

#include <functional>
#include <optional>

#include "stock/transfer.h"
#include "ui/screen.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace core {
class TData;
}

class Ts_virman_F : public ui::Screen {
    Q_OBJECT

public:
    struct Hooks {
        // The stock finder; true when a card was chosen (Data.stok_2 stands on it).
        std::function<bool()> stockFinder;
        // The variant picker on the card current in Data.stok for side 1 (exit) or 2 (entry);
        // the chosen variant or nothing.
        std::function<std::optional<stock::Variant>(int side)> variantPicker;
    };

    // The controls of one side.
    struct Side {
        QComboBox* renk = nullptr;
        QComboBox* bedenno = nullptr;
        QComboBox* depono = nullptr;
        QLineEdit* partino = nullptr;
        QLineEdit* renkkodu = nullptr;
        QLineEdit* hrktKodu = nullptr;
        QLineEdit* ozelKodu = nullptr;
        QLineEdit* aciklama = nullptr;
        QPushButton* pick = nullptr;
    };

    explicit Ts_virman_F(core::TData& data, Hooks hooks = {}, QWidget* parent = nullptr);
    ~Ts_virman_F() override;

    const Side& exitSide() const { return exit_; }
    const Side& entrySide() const { return entry_; }
    QLabel* nameLabel() const { return name_; }
    QLineEdit* quantityEdit() const { return quantity_; }
    QLineEdit* secondQuantityEdit() const { return secondQuantity_; }
    QLineEdit* priceEdit() const { return price_; }
    QComboBox* currencyCombo() const { return currency_; }
    QDateEdit* dateEdit() const { return date_; }
    QLineEdit* timeEdit() const { return time_; }
    QComboBox* kindCombo() const { return kind_; }
    QPushButton* button(const QString& objectName) const;

    // The transfer as the controls hold it (an unreadable number reads as 0).
    stock::Transfer transfer() const;

    // "Stok &Bul" (and at activation): the finder; a choice fills the stock's values.
    void chooseStock();
    // The variant buttons: 1 exit, 2 entry.
    void pickVariant(int side);
    // Rebuilds both descriptions from the differing variant texts.
    void rebuildDescriptions();
    // "&VİRMAN İŞLEMİNİ TAMAMLA".
    void complete();
    // The screen's result: a transfer was written before it closed (Data.stok_2 then stands on the
    // transferred card).
    bool transferMade() const { return transferMade_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    QWidget* buildSide(Side& side, const QString& title, int number);
    void fillLists();
    bool numbersRead();

    core::TData& data_;
    Hooks hooks_;
    Side exit_, entry_;
    QLabel* name_ = nullptr;
    QLabel* key_ = nullptr;
    QLineEdit* quantity_ = nullptr;
    QLabel* unit_ = nullptr;
    QLabel* secondCaption_ = nullptr;
    QLineEdit* secondQuantity_ = nullptr;
    QLabel* secondUnit_ = nullptr;
    QLineEdit* price_ = nullptr;
    QComboBox* currency_ = nullptr;
    QDateEdit* date_ = nullptr;
    QLineEdit* time_ = nullptr;
    QComboBox* kind_ = nullptr;
    QList<QLabel*> variantCaptions_;
    bool prepared_ = false;
    bool transferMade_ = false;
};
