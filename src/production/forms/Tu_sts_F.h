#pragma once

// The production screen Tu_sts_F ("ÜRETİM KAYIT FORMU"): the productions of Data.uretim (UR_TURU
// true) with their part rows in a grid. A production is edited as a copy in the buffers: the
// screen's new and edit commands open it by a call on the document editor (uretim_S and u_hrkt_S
// then show u_tmp and uh_tmp), and its save, cancel and delete are the editor's calls that save,
// drop or delete it through the engine. The screen holds no production arithmetic: it starts edits, hands the finders' choices
// to the engine's pickers and shows and hides controls by the production's settings.
//
// Keys: F2 save, F3 cancel, F4 new, Ctrl+F3 delete (the navigator), F5 add parts, F6 part's stock
// card, F7 remove part, F9 produced stock, F10 product's stock card, F12 barcode panel,
// Ctrl+Left/Right header sides, Alt+Left/Right footer sides, Esc close.

#include <QHash>
#include <functional>
#include <optional>
#include <vector>

#include "core/startup/hand_off.h"
#include "documents/document_editor.h"
#include "documents/forms/document_screen.h"
#include "platform/scoped_value.h"
#include "stock/finder.h"
#include "stock/variant_picker.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace core {
class TData;
}
namespace documents {
class BarcodePanel;
}
namespace ui {
class DbGrid;
} // namespace ui

namespace production {

// A labour price as typed so far: its value once the text is a whole number, nothing while it is
// not one yet ("", "1,", "-", "1,2,") — a key never ends with an error.
std::optional<double> typedLabourPrice(const QString& text);

// What the production screen is opened for: subcontracted productions ("Fason Üretim Yaptır"),
// and the production entered at the first showing made an order (its HESAP the order word); the
// production a closing screen handed over (AUTO_URNO; 0 none), which the first showing stands on,
// and whether a partial production of that order is to start once the screen is up.
struct ProductionScreenOpening {
    bool subcontract = false;
    bool order = false;
    int production = 0;
    bool partialProduction = false;
};

class Tu_sts_F : public documents::DocumentScreen {
    Q_OBJECT

public:
    // Screens and finders of other parts of the program the production screen reaches; a command
    // whose screen is not offered stays disabled.
    struct Hooks {
        std::function<bool()> stockFinder; // true when a card was chosen (Data.stok_2)
        // A barcode chooses its card (Data.stok_2); the pick names the variant of a variant barcode.
        std::function<stock::StockPick(const QString&)> stockScanner;
        std::function<bool()> accountFinder; // true when an account was chosen (Data.cari_2)
        std::function<void()> stockCard;     // on the card current in Data.stok
        std::function<void()> accountCard;   // on the account current in Data.cari
        std::function<void()> currencyCard;  // the main menu's currency card (rate picker)
        // The variant picker on the card current in Data.stok; it writes the chosen variant into
        // the row it is given: the production's header or its current part row.
        std::function<void(stock::ProductionRow row)> variantPicker;
    };

    using Opening = ProductionScreenOpening;
    Tu_sts_F(core::TData& data, Hooks hooks, Opening opening = {}, QWidget* parent = nullptr);
    ~Tu_sts_F() override;

    ui::DbGrid* grid() const { return grid_; }
    QLabel* statusText() const { return status_; }
    QLineEdit* barcodeEdit() const;
    QFrame* barcodePanel() const;

    // True while the buffers hold a production.
    bool editing() const;
    // The screen's result: the screen to open next ("Üretim &Listesi": the production list) with
    // the production it is to stand on.
    const core::HandOff<core::ProductionHandOff>& handOff() const { return handOff_; }

    // The commands.
    void pickProduct();       // "Üretileni Seç" (F9)
    void pickSubcontractor(); // "FASONCU SEÇ"
    void addParts();          // "Listeye Ekle (F5)"
    void replacePartStock();  // ellipsis of the grid
    void addByBarcode();      // "Bul && Ekle"
    void removePart();        // "Listeden Çıkar (F7)"
    void openProductCard();   // "Stok Kartı" (F10)
    void openPartCard();      // "Stok Kartı (F6)" and F6
    void openSubcontractorCard();
    void openRates();          // "Dvz.Kuru": the rate picker after its checks
    void fillFromBill();       // "Üretim İçerik Planını Getir": the parts from the bill of materials
    void clonePart();          // "Aktif Satırı Clonla": one more row like the current one
    void partialProduction();  // "Parçalı Üretim Yap": a new production filled from this order
    void pickPartVariant();    // "Stok Miktar Grupları": the current part row's variant
    void printRecord();        // "Üretim &Kayıt Formunu Yazdır"
    void printOrder();         // "Üretim &Emri Yazdır"
    void printPlan();          // "Stok Kartı Ür.&Planını Yazdır": for a planned quantity
    void exportSheet();        // "E&xcele Gönder"
    void toggleBarcodePanel(); // F12

    // The views.
    void subcontractView(); // fason_uretim_bilgi_gorunurlugu
    void currencyView();    // u_doviz_nesneleri_gorunumu
    void statusBarValues();
    void partialButtonView();
    // The current part row's quantity cell takes the focus (after a pick, what is typed next is
    // the quantity).
    void focusQuantity();

    // The edit guard of the commands that leave the production: true (after the warning) while the
    // header or a part row is being edited.
    bool refusedWhileEditing();

    // A new production in the buffers that names no product, subcontractor, name, code or part:
    // closing drops it without the question.
    bool holdsNothingYet();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void headerPanelsShown() override;
    void footerPanelsShown() override;

private:
    // production::ruleContext().productionScreen from the show sequence's start until the screen
    // hides (the new production the sequence starts is the screen's).
    std::optional<platform::ScopedValue<bool>> rulesSeeTheScreen_;
    std::optional<platform::ScopedValue<bool>> rulesSeeSubcontract_;
    Opening opening_;
    core::HandOff<core::ProductionHandOff> handOff_;

    void build();
    QWidget* buildHeader();
    QWidget* buildGeneral();
    QWidget* buildSpecial();
    QWidget* buildParts();
    QWidget* buildCommands();
    QWidget* buildFooter();
    QWidget* buildStatus();
    void buildNavigator(QVBoxLayout* main);
    void bindKeys();
    void prepareOnShow();
    void restoreOnClose();
    void fillLists();
    // Opens the buffers for a pick made before editing: the current production, or a new one when
    // there is none. False when the rules refused.
    bool startEditing(bool newProduction);
    // A change of the saved row current asked for (the grid's edit, the row delete): the production
    // opens on that row by the session (Opened also while it is open already); AsIs where the row
    // is written as it is.
    documents::OpenAnswer openForRow(documents::LineChange change);
    // What shows the production being edited: its subcontract, currency and partial views, the
    // status bar.
    void editingViews();
    void labourTyped(bool own, const QString& text);
    bool hasVariantRows(double stokno);
    // The variant picker for the produced stock (true) or the current part row; only while editing.
    void pickVariant(bool product);
    // The part pick of "Listeye Ekle" (the finder) or of "Bul && Ekle" (the scanner on `scanned`).
    void addPartsBy(const std::optional<QString>& scanned);
    void printSaved(bool record);
    bool stockCard(double stokno);

    core::TData& data_;
    documents::DocumentEditor editor_;
    Hooks hooks_;
    QHash<QString, QWidget*> unnamed_; // second controls of a field (units, symbols)
    QGroupBox* labourGroup_ = nullptr;
    QGroupBox* currencyGroup_ = nullptr;
    QWidget* labourTotals_ = nullptr;
    std::vector<QWidget*> foreignSymbols_; // the symbols beside the foreign costs
    ui::DbGrid* grid_ = nullptr;
    QLabel* status_ = nullptr;
    documents::BarcodePanel* barcodePanel_ = nullptr;
    bool prepared_ = false;
    bool replacing_ = false; // the next part pick replaces the current row's stock
};

} // namespace production
