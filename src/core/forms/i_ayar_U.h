#pragma once

// The company settings screen Ti_ayar_F ("İŞYERİ AYARLARI") on the row of `i_ayar` and the program
// options of `prg_ayar`: stock, account, invoice, instalment, warehouse, financial and appearance
// tabs. Edits stay pending until the screen closes, where both tables are posted or cancelled
// together (in first-setup mode, while isyeri_ayarlari_zorunlu is set, they are posted without a
// question). It refuses to close without the own-currency symbols or with decimals outside 0 to 4,
// applies the decimal formats again when they changed and shows or hides the main form's
// quick-access bar. F2 saves, F3 cancels, Esc closes.

#include <QHash>
#include <functional>

#include "core/startup/hand_off.h"
#include "ui/screen.h"

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace core {
class TData;
class TData2;
} // namespace core
namespace ui {
class Navigator;
}

class Ti_ayar_F : public ui::Screen {
    Q_OBJECT

public:
    struct Hooks {
        // The invoice default settings (Tia_fd1_F); its button is hidden when empty.
        std::function<void()> invoiceDefaults;
        // The main form's quick-access bar: shown and enabled, or hidden and disabled.
        std::function<void(bool shown)> quickBar;
        // Applies the decimal formats again. Empty: core::ondalik_formatlarini_uygula.
        std::function<void()> applyDecimalFormats;
    };

    enum Tab { StockTab, AccountsTab, InvoicesTab, InstalmentsTab, WarehouseTab, FinancialTab, AppearanceTab };

    // `page`: opened by an invoice screen's settings menu, the invoices' page with the defaults or
    // the special settings opened on top once the screen is up.
    Ti_ayar_F(core::TData& data, core::TData2& data2, Hooks hooks = {},
              core::InvoiceSettingsPage page = core::InvoiceSettingsPage::None, QWidget* parent = nullptr);
    ~Ti_ayar_F() override;

    // The close protocol; true when the screen may close.
    bool closeSettings();
    void Kaydet();   // F2
    void Iptal_Et(); // F3

    QTabWidget* tabs() const { return tabs_; }
    // The control bound to a field of `i_ayar` (or "prg_ayar.FIELD").
    QWidget* control(const QString& field) const { return controls_.value(field); }
    QGroupBox* blockGroup(const QString& onOffField) const { return blockGroups_.value(onOffField); }
    QPushButton* specialSettingsButton() const { return specialButton_; }
    QPushButton* invoiceDefaultsButton() const { return defaultsButton_; }
    QWidget* quantityDecimalsBox() const { return quantityBox_; }
    QWidget* spreadsheetDecimalsBox() const { return spreadsheetBox_; }
    ui::Navigator* navigator() const { return navigator_; }

    void openWeighedBarcodes();
    void openSpecialSettings();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void prepareOnShow();
    void refuse(const QString& field, const QString& message);
    void makeWritable(const QString& field);
    void updateQuantityBox();
    void updatePreviews();
    bool postBoth(bool loadOptions);

    core::TData& data_;
    core::TData2& data2_;
    Hooks hooks_;
    core::InvoiceSettingsPage page_;
    bool firstSetup_ = false;
    bool prepared_ = false;
    QTabWidget* tabs_ = nullptr;
    QHash<QString, QWidget*> controls_;
    QHash<QString, QGroupBox*> blockGroups_;
    QPushButton* specialButton_ = nullptr;
    QPushButton* defaultsButton_ = nullptr;
    QWidget* quantityBox_ = nullptr;
    QWidget* spreadsheetBox_ = nullptr;
    QLabel* symbolHint_ = nullptr;
    QLabel* smallSymbolHint_ = nullptr;
    QFrame* mainPreviewFrame_ = nullptr;
    QLabel* mainPreview_ = nullptr;
    QFrame* reportPreviewFrame_ = nullptr;
    QLabel* reportPreview_ = nullptr;
    QLabel* photoPreview_ = nullptr;
    ui::Navigator* navigator_ = nullptr;

    struct Remembered {
        bool decimalQuantities = false;
        int quantityDecimals = 0;
        int secondUnitDecimals = 0;
        QVariant ownDecimals;
        QVariant foreignDecimals;
    } remembered_;
};
