#pragma once

// The stock movement form Ts_hrkt_F ("STOK HAREKET FORMU") on Data.s_hrkt, the movements of the card
// current in Data.stok: quantity and second-unit quantity, direction, variant, kind, dates, codes,
// document, flags, the price in own or foreign currency with the movement's own rates (the rate
// window Ts_hkur_F), the card's price levels in two sliding panels, the linked account and the
// editable grid of all the card's movements ("&TÜM HAREKETLERİ").
//
// F4 new, F2 save, F3 cancel, Ctrl+F3 delete, F5 "Stok &Bul", F6 "Stok &Kartı"; Esc closes an open
// price panel, else the form (asking to save a pending row). The movement rules do everything the
// row itself needs; the form's own price rules are stock/movement_entry.h. Screens of other parts
// of the program are reached through the hooks; a button whose screen is not offered is disabled.

#include <QHash>
#include <optional>
#include <utility>
#include <functional>

#include "core/forms/record_screen.h"

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;

namespace core {
class TData;
}
namespace ui {
class DbCheckBox;
class DbComboBox;
class DbCurrencyEdit;
class DbGrid;
class DbRadioGroup;
class Navigator;
} // namespace ui

class Ts_hrkt_F : public core::RecordScreen {
    Q_OBJECT

public:
    struct Hooks {
        // The stock finder; true when a card was chosen (Data.stok_2 stands on it).
        std::function<bool()> stockFinder;
        // The stock card on the current card of Data.stok; true when its "&Yeni S.Hrkt." closed it
        // asking this form for a new movement.
        std::function<bool()> stockCard;
        // The main menu's currency card.
        std::function<void()> currencyCard;
        // The account finder; the chosen account's key and link text, or nothing.
        std::function<std::optional<std::pair<qint64, QString>>()> accountFinder;
    };

    enum class Panel { None, Own, Foreign };

    // AsUsual: a new movement at show only where the rules say so; NewMovement: opened by the
    // card's "&Yeni S.Hrkt.", a new movement at show (with the right to add one).
    enum class Start { AsUsual, NewMovement };
    explicit Ts_hrkt_F(core::TData& data, Hooks hooks = {}, QWidget* parent = nullptr, Start start = Start::AsUsual);
    ~Ts_hrkt_F() override;

    QTabWidget* pages() const { return pages_; }
    // The bound control of a field of s_hrkt, or a price-panel edit of a field of stok.
    QWidget* control(const QString& field) const { return controls_.value(field); }
    ui::DbGrid* grid() const { return grid_; }
    QGroupBox* ownGroup() const { return ownGroup_; }
    QGroupBox* foreignGroup() const { return foreignGroup_; }
    // The price panel that is shown (or sliding).
    Panel shownPanel() const { return panel_; }
    QFrame* panelFrame(Panel panel) const;

    // sh_doviz_nesneleri_gorunumu and sh_tutarlarin_enabled_ve_basliklari.
    void updateCurrencyControls();
    void updatePriceSides();
    // The commands of the buttons.
    void openPanel(Panel panel);
    void closePanel(bool slide = true);
    // A price panel is sliding in or out (five steps of 200 ms).
    bool sliding() const;
    void pickPrice(const QString& cardField);
    void rateButton();
    void findStock();
    void openStockCard();
    void linkAccount();
    void foreignBoxClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* buildRecordPage();
    QWidget* buildGridPage();
    QFrame* buildPanel(bool own);
    void prepareOnShow();
    void fillLists();
    void applyCaptions();
    void insertWhenAsked(bool atShow, bool requested);
    bool refusedWhileEditing();
    void afterScroll();
    void slideStep();
    void wrapSalePriceFocus(QWidget* old, QWidget* now);

    Hooks hooks_;
    bool newMovementAtShow_ = false;
    QHash<QString, QWidget*> controls_;
    QHash<QString, QLabel*> captions_;
    QTabWidget* pages_ = nullptr;
    ui::DbGrid* grid_ = nullptr;
    ui::DbCheckBox* foreignBox_ = nullptr;
    QWidget* currencyLine_ = nullptr;
    QGroupBox* ownGroup_ = nullptr;
    QGroupBox* foreignGroup_ = nullptr;
    ui::DbComboBox* symbolCombo_ = nullptr;
    QLabel* ownSymbol_ = nullptr;
    QLabel* ownSymbolRate_ = nullptr;
    QGroupBox* secondQuantity_ = nullptr;
    QFrame* ownPanel_ = nullptr;
    QFrame* foreignPanel_ = nullptr;
    QTimer* slideTimer_ = nullptr;
    QMetaObject::Connection focusWatch_;
    Panel panel_ = Panel::None;
    bool slidingIn_ = false;
    int tick_ = 0;
    bool prepared_ = false;
};
