#pragma once

// The stock card form Ts_kart_F ("STOK KART KAYDI") on Data.stok: the pages "&GENEL BİLGİLER",
// "Ö&ZEL BİLGİLER", "&FİYAT BİLGİLERİ" and "MİKTAR BİLGİLERİ" (the card's variant rows of
// ordinary depots), the quantity summary, the user stamps, the photo, the case button of the name,
// the side buttons and the navigator. F4 new, F2 save, F3 cancel, Ctrl+F3 delete, F5 the stock
// finder, Esc close; Enter moves to the next field.
//
// The card's rules are the table rules of src/stock; while the form shows it registers itself as
// their StockCardView and they call it after an insert, post, cancel, delete or scroll. Screens of
// other parts of the program are opened through the hooks; a side button whose screen the program
// does not offer stays disabled.

#include <QHash>
#include <functional>

#include "stock/card_view.h"
#include "core/forms/record_screen.h"
#include "platform/scoped_value.h"
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace core {
class PicturePanel;
class TData;
} // namespace core
namespace ui {
class DbCheckBox;
class DbComboBox;
class DbGrid;
class DbImage;
class Navigator;
} // namespace ui

namespace stock {
// A production or instalment screen is showing (the barcode label would close its table group).
bool productionOrInstalmentScreenOpen();
} // namespace stock

class Ts_kart_F : public core::RecordScreen, public stock::StockCardView {
    Q_OBJECT

public:
    // The openers of the screens the card reaches. An empty hook leaves its command disabled.
    struct Hooks {
        std::function<void()> movementForm; // "&Yeni S.Hrkt."
        // The movement report on the card's stock: "&Eski Hareketleri" (false), "Fire Hareketlerini
        // Göster" (true: on its scrap movements).
        std::function<void(bool scrapOnly)> movementReport;
        std::function<void()> orders;          // "&Siparişler"
        std::function<void()> shelfLabel;      // "Ürün Raf &Etiketi"
        std::function<void()> barcodeLabel;    // "&Barkod Yazdır"
        std::function<bool()> stockFinder;     // "Stok &Bul", F5: true when a card was chosen (Data.stok_2)
        std::function<void()> barcodeFinder;   // "&Parametreler" > "Barkodlar"
        std::function<void()> variantPicker;   // double click on the variant grid
        std::function<void()> scrapDepots;     // "Fire Gruplarını Göster"
        std::function<void()> billOfMaterials; // "Üretiminde Kullanılacak Malzemeler"
        std::function<void()> exportVariants;  // "Excele Gönder"
        std::function<void()> currencyCard;    // the main menu's "Döviz Kart Kaydı"
        // Asks for a picture file (empty: cancelled). Empty hook: a file dialog.
        std::function<QString()> pickPicture;
    };

    enum Page { GeneralPage, PrivatePage, PricePage, QuantityPage };

    // AsUsual: the card on the current stock; NewCardForFinder: opened by the stock finder's
    // new-stock button, it starts a new card at show and hands the key of the card it posts back
    // (cardForFinder()).
    enum class Start { AsUsual, NewCardForFinder };
    explicit Ts_kart_F(core::TData& data, Hooks hooks = {}, QWidget* parent = nullptr, Start start = Start::AsUsual);
    // "&Yeni S.Hrkt." closed the card to go back to the movement form that opened it, asking it
    // for a new movement.
    bool newMovementRequested() const { return newMovementRequested_; }
    // Opened for the finder: the key of the card last posted on it (0: none was).
    qint64 cardForFinder() const { return cardForFinder_; }
    ~Ts_kart_F() override;

    QTabWidget* pages() const { return pages_; }
    // The bound control of a field of stok.
    QWidget* control(const QString& field) const { return controls_.value(field); }
    QToolButton* caseButton() const { return caseButton_; }
    ui::DbGrid* variantGrid() const { return variantGrid_; }
    ui::DbGrid* barcodeGrid() const { return barcodeGrid_; }
    QWidget* currencyPanel() const { return currencyPanel_; }
    ui::DbImage* photo() const;
    QLabel* photoCaption() const;
    QMenu* parametersMenu() const { return parametersMenu_; }
    QMenu* photoMenu() const;
    QMenu* variantMenu() const { return variantMenu_; }
    QAction* action(const QString& objectName) const;

    // The button-state rule (s_kart_F_kayitsayisinagore_detailtablo_erisim_KONTROLU).
    void updateButtonStates();
    // The currency-control rule (doviz_nesneleri_gorunumu).
    void updateCurrencyControls();
    // The click of "Döviz Fiyatlarını Kullan".
    void currencyBoxClicked();
    // S_edityadainsertseuyar: true when the card is unsaved (the warning was shown).
    bool refusedWhileUnsaved();
    // depostok_alan_basliklarini_degistir: the program's variant captions on the variant grid.
    void applyVariantCaptions();
    // The case button (oxButton_charcaseClick).
    void changeNameCase();

    // Side-button commands.
    void newMovement();
    void oldMovements(bool scrapOnly = false);
    void scrapMovements();
    void findStock();
    void openOrders();
    void openBarcodes();
    // A code-table form of the "&Parametreler" menu ("s_grup", "s_birim", "s_tur", "s_kalite",
    // "s_toptanci"), then its drop-down refilled.
    void openCodeTable(const QString& table);

    // Photo commands.
    void updatePhotoMenu();
    void photoClicked();
    void loadPhoto();

    // stock::StockCardView
    void cardInserted() override;
    void cardPosted() override;
    void cardCancelled() override;
    void cardDeleted() override;
    void cardScrolled() override;
    void productionChanged() override;
    void focusCurrencySymbol() override;
    void codeNameAdded(const QString& field, const QString& name) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool newMovementRequested_ = false;
    bool newCardForFinder_ = false;
    qint64 cardForFinder_ = 0;
    void build();
    QWidget* buildGeneralPage();
    QWidget* buildPrivatePage();
    QWidget* buildPricePage();
    QWidget* buildQuantityPage();
    QWidget* buildSummary();
    QLayout* buildSideButtons();
    void buildMenus();
    void prepareOnShow();
    void fillCodeLists();
    void fillCodeList(const QString& table, bool firstUnitOnly = false);
    void fillCurrencySymbols();
    void showPhoto();
    void updateProductionButton();
    void runGuarded(const std::function<void()>& command);

    Hooks hooks_;
    // The finder's new card: the rules hand the posted card's key to the card while it lives.
    std::optional<platform::ScopedValue<std::function<void(qint64)>>> forFinder_;
    QHash<QString, QWidget*> controls_;
    QTabWidget* pages_ = nullptr;
    ui::DbGrid* variantGrid_ = nullptr;
    ui::DbGrid* barcodeGrid_ = nullptr;
    ui::DbCheckBox* currencyBox_ = nullptr;
    QWidget* currencyPanel_ = nullptr;
    QLabel* symbolCaption_ = nullptr;
    ui::DbComboBox* symbolCombo_ = nullptr;
    QWidget* summary_ = nullptr;
    core::PicturePanel* photo_ = nullptr;
    QToolButton* caseButton_ = nullptr;
    QMenu* parametersMenu_ = nullptr;
    QMenu* variantMenu_ = nullptr;
    bool prepared_ = false;
};
