#pragma once

// What the sales screen TF_sts_F and the purchase screen TF_als_F share: one invoice header of
// Data.fatura (restricted to the screen's side) with its lines in a grid, every change made through
// the buffers by the editing cycle (InvoiceEditor, the buffer engine and the account/stock routines).
// The screen holds no invoice arithmetic: it starts edits, hands the picks to the engine, shows and
// hides controls by the invoice's settings and asks before closing with an invoice in the buffers.
//
// Keys: F2 save, F3 cancel, F4 new, Ctrl+F3 delete (the navigator), F5 stock, F6 stock card, F7
// delete line, F8 variant quantities, F9 account, F10 account card, F12 quick barcode panel,
// Ctrl+Left/Right header panels, Alt+Left/Right footer panels, Esc close.

#include <QHash>
#include <optional>
#include <QPoint>
#include <functional>
#include <memory>

#include "accounts/movement_request.h"
#include "core/startup/hand_off.h"
#include "designs/document_print.h"
#include "documents/forms/document_screen.h"
#include "invoices/invoice_editor.h"
#include "invoices/screen_hooks.h"

class QCheckBox;
class QKeyEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QPushButton;
class QTimer;
class QToolButton;

namespace core {
class TData;
}
namespace documents {
class BarcodePanel;
}
namespace ui {
class DbCheckBox;
class DbComboBox;
class DbGrid;
class DbLineEdit;
class Navigator;
class PendingValue;
class SlideBand;
} // namespace ui

namespace invoices {

// The question that offers a plan for an invoice saved in the instalment state without one.
QString instalmentOfferText();

class InvoiceScreen : public documents::DocumentScreen, public InvoiceScreenHooks {
    Q_OBJECT

public:
    // Screens of other parts of the program the invoice screen reaches; a command whose screen is
    // not offered stays disabled.
    struct Hooks {
        std::function<void()> accountCard;    // on the account current in Data.cari
        std::function<void()> stockCard;      // on the card current in Data.stok
        std::function<void()> variantDetails; // variant quantities of the card current in Data.stok
        std::function<void()> currencyCard;   // the main menu's currency card
        // The account movement form on the new collection (sales) or payment (purchase) asked of it.
        std::function<void(accounts::MovementRequest)> accountMovement;
        // The company settings on the invoices' page ("Fatura Default/Özel Ayarları").
        std::function<void(core::InvoiceSettingsPage)> companySettings;
        bool invoiceList = false;              // the hand-off to the invoice list is served
        bool instalments = false;              // the hand-off to the instalment screens is served
        // Prints the shown invoice as a document of the kind (0 invoice, 40 waybill, 60 quote,
        // 80 information sheet), to a PDF file when asked; `sales` tells the screen's side.
        std::function<void(int kind, designs::DocumentOutput output, bool sales)> printDocument;
        // The invoice designs' designer ("Fat. &Dizaynı").
        std::function<void()> designDocuments;
    };

    // `purpose`: what the opener opens the screen for (a return, a batch, an order, web-shop
    // orders, a transfer file's invoices); the invoices it opens carry it. `invoiceToShow`: the
    // invoice (AUTO_FATNO) the screen stands on once shown, handed over by the screen that closed
    // before it or by the opener; 0 for none.
    InvoiceScreen(core::TData& data, Side side, Hooks hooks, QWidget* parent, documents::Purpose purpose,
                  double invoiceToShow);
    ~InvoiceScreen() override;

    Side side() const { return side_; }
    documents::Purpose purpose() const { return purpose_; }
    bool sales() const { return side_ == Side::Sales; }
    InvoiceEditor& editor() { return editor_; }

    // "Fatura Yazdır", "İrsaliye Yazdır", "Teklif Yazdır", "Bilgi Fişi Yazdır" and "PDF".
    void printDocument(int kind, bool pdf);
    // "Fat. &Dizaynı": with the settings right and no invoice being edited, the invoice designer.
    void designDocuments();
    ui::DbGrid* grid() const { return grid_; }
    QLabel* statusText() const { return status_; }
    QFrame* barcodePanel() const;
    QLineEdit* barcodeEdit() const;
    QFrame* blackListPanel() const { return blackList_; }

    // The commands.
    void pickAccount();        // F9
    void pickStock();          // F5
    void replaceLineStock();   // ellipsis of the grid
    void addByBarcode();       // "Bul && Ekle"
    void deleteLine();         // F7
    void openAccountCard();    // F10
    void openStockCard();      // F6
    void openVariantDetails(); // F8
    void openRates();          // "Dvz.Kuru"
    void collectOrPay();       // "Tah&silat Yap" / "Öde&me Yap"
    void toggleBarcodePanel(); // F12
    // The price tools: "Önceki Hareketler.." (shows or hides the earlier lines of the current
    // line's stock for this account) and "Fiyat Bilgilerini Bu Faturaya Getir".
    // After a return line was picked (`returnLine`) the panel opens (or stays) on the earlier lines
    // of the other side.
    void showEarlierLines(bool returnLine = false);
    void copyEarlierPrice();
    bool earlierLinesShown() const;
    QFrame* earlierLinesPanel() const { return earlierPanel_; }
    ui::DbGrid* earlierLinesGrid() const { return earlierGrid_; }

    // The side forms, the line clipboard and the hand-offs (invoice_screen_commands.cpp).
    void openLastInvoices(); // "Son Faturalar Kimlere Kesilmiş ?" (sales)
    void copyContent();      // "Fatura İçeriğini Kopyala"
    void pasteContent();     // "Fatura İçeriğini Yapıştır"
    void cloneLine();        // "Aktif Satırı Clonla" / "Satır Clonla"
    void openInvoiceList();  // "Fat. &Listesi"
    // The screen's result: the screen to open next with the invoice it is to stand on (the invoice
    // list, the instalment screen of the side); None when nothing was handed over.
    const core::HandOff<core::InvoiceHandOff>& handOff() const { return handOff_; }
    // The screen's other result: the invoice (AUTO_FATNO) that the build it was opened for (a
    // batch's, an order's) saved, handed back as it closes; -1 when none was saved.
    double builtInvoice() const { return builtInvoice_; }
    // "&Taksit Bilgisi" / "&Taksitlendir": the invoice handed over to the instalment screen of the
    // side, which stands on the invoice's plan or starts one from it.
    void openInstalments();
    // After an invoice was saved in the instalment state without a plan: offers its plan at once
    // (Yes hands it over as "&Taksitlendir" does).
    void offerInstalments(double fatno);
    void openInvoiceSettings(bool special); // "Fatura Default Ayarları" / "Fatura Özel Ayarları"
    void sendEDocument();                   // "E - Fatura " (sales; the installed e-document screen)
    void queryEInvoiceUser();               // "Sorgula " (sales)
    QMenu* settingsMenu() const { return settingsMenu_; }

    // The e-document panels and pop-ups (invoice_screen_panels.cpp).
    QWidget* eAccountPanel() const;
    bool eAccountPanelShown() const;
    QWidget* internetSalePanel() const;
    bool internetPanelFolded() const { return internetFolded_; }
    void setInternetPanelFolded(bool folded); // "Gizle" / "Göster"
    QFrame* addressPanel() const { return addressPanel_; }
    void showAddressDetails(); // "Adres Detay"
    QMenu* footerDiscountMenu() const { return footerDiscountMenu_; }
    void flipFooterDiscountBase(); // "Fatura Altı İskonto Yapılırken Ürün İskontosunu Dikkate Alma"
    void currencyPricingClicked(); // "Döviz Fiyatlandırması Kullan" clicked
    void entryTypeChanged(const QString& entryType); // "Giriş Türü " chosen
    QString lineClipboard() const;                   // the clone's clipboard name of the side

    // The views, run by the screen and, while it is open, by the invoice rules.
    void refreshAllViews();
    void currencyView();
    void footerDiscountView();
    void withholdingView();
    void returnView();
    void instalmentView();
    void eDocumentView(const QString& entryType);
    void statusBarValues();
    void fillPickLists();
    void variantTitles();

    // The edit guard of the commands that leave the invoice: true (after the warning) while the
    // header or a line is being edited.
    bool refusedWhileEditing();

    // InvoiceScreenHooks
    void stateControlsChanged() override;
    void footerDiscountChanged() override;
    void currencyControlsChanged() override;
    void returnModeChanged() override;
    void eDocumentControlsChanged(const QString& entryType) override;
    void instalmentCommandChanged() override;
    void printInformationSheet() override;
    void previousLinesChanged() override;
    void statusTextChanged(const QString& text) override;
    void groupAdded(const QString& name) override;
    void pickListChanged(const QString& field) override;
    void blackListWarning() override;
    void focusHeaderField(const QString& field) override;
    void editingChanged(bool editing) override;
    void invoiceSaved(double fatno) override;

protected:
    // The side's own parts.
    virtual QString screenTitle() const = 0;
    virtual QString returnTitle() const = 0;
    virtual QStringList entryTypes() const = 0;
    virtual void startInvoice() = 0; // the start of the show sequence
    virtual void afterActivation() { }

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void headerPanelsShown() override;
    void footerPanelsShown() override;

    core::TData& data() const { return data_; }
    double invoiceToShow() const { return invoiceToShow_; }
    // The account pick's and the stock pick's start of an edit from browse mode.
    bool startEditForPick(const platform::Flag& request);
    // The stock pick of F5 (the finder) or of "Bul && Ekle" (the scanner on `scanned`); true when
    // the finder or the scanner chose a card (the last pick's choice, in serial entry).
    bool pickStockBy(const std::optional<QString>& scanned);
    bool anyInvoiceOfSide();
    bool hasAddRight();
    // A build's end: the invoice it saved (-1: none) is handed back, and the screen closes 300 ms
    // later, disabled meanwhile.
    void handBackBuiltAndClose(double saved);

    Hooks hooks_;

private:
    void build();
    QWidget* buildHeader();
    QWidget* buildGeneral();
    QWidget* buildSpecial();
    QWidget* buildLines();
    QWidget* buildEarlierLinesPanel();
    void loadEarlierLines(std::optional<bool> kind = std::nullopt);
    QWidget* buildFooter();
    QWidget* buildTotals();
    QWidget* buildNotes();
    QWidget* buildStatus();
    QWidget* buildCommands();
    void buildBarcodePanel();
    void buildBlackListPanel();
    void bindKeys();
    QWidget* buildLastInvoicesButton();
    QWidget* buildSettingsButton();
    QWidget* buildCloneButton();
    QWidget* buildEAccountPanel();
    QWidget* buildInternetSalePanel();
    void buildAddressPanel();
    void installFooterDiscountMenu();
    void attachBarcodePanelLayout();
    bool dragBarcodePanel(QEvent* event);
    void eDocumentPanelsView(const QString& entryType);
    bool internetSaleType(const QString& entryType) const;
    void fillCurrencySymbols();
    ui::DbLineEdit* panelEdit(const char* field, bool registered = true);
    void prepareOnShow();
    void restoreOnClose();
    void placeBarcodePanel();
    void focusQuantity();
    // Locates Data.stok on the current line's stock; false when the line has none.
    bool locateLineStock();
    // A saved invoice shown is opened in the buffers, on the line that was current; false when it
    // could not be opened.
    bool openOnCurrentLine();
    // The grid asks for an edit of a line (a typed key, F2, a double click): while a saved invoice
    // is shown it opens on that line by the session; false when the edit cannot go on.
    bool savedLineEditAsked();
    void blackListTick();
    void markNavigation(bool editing);

    core::TData& data_;
    Side side_;
    documents::Purpose purpose_;
    double invoiceToShow_;
    core::HandOff<core::InvoiceHandOff> handOff_;
    double builtInvoice_ = -1;
    InvoiceEditor editor_;
    std::unique_ptr<ScreenHooksScope> hooksScope_;
    // The cell being typed into, as a value every command writes first (F2 saves what it shows).
    std::unique_ptr<ui::PendingValue> typedCell_;
    QHash<QString, QLabel*> captions_;
    ui::DbGrid* grid_ = nullptr;
    QLabel* status_ = nullptr;
    documents::BarcodePanel* barcodePanel_ = nullptr;
    QFrame* blackList_ = nullptr;
    QLabel* blackListText_ = nullptr;
    QTimer* blackListTimer_ = nullptr;
    int blackListStep_ = 0;
    QGroupBox* currencyGroup_ = nullptr;
    QWidget* returnSwitches_ = nullptr;
    QWidget* withholdingPanel_ = nullptr;
    QWidget* eDocumentPanel_ = nullptr;
    bool activated_ = false;
    bool prepared_ = false;
    QMenu* settingsMenu_ = nullptr;
    QStackedWidget* accountStack_ = nullptr;
    QGroupBox* internetPanel_ = nullptr;
    QWidget* internetFields_ = nullptr;
    QToolButton* internetFold_ = nullptr;
    bool internetFolded_ = false;
    bool internetChosen_ = false; // an internet-sale entry type was chosen on this screen
    QFrame* addressPanel_ = nullptr;
    QMenu* footerDiscountMenu_ = nullptr;
    QPoint dragOffset_;
    bool dragging_ = false;
    bool barcodePanelPlaced_ = false; // dragged, or its stored place restored
    QFrame* earlierPanel_ = nullptr;
    ui::DbGrid* earlierGrid_ = nullptr;
    bool barcodeHiddenForEarlier_ = false;
};

} // namespace invoices
