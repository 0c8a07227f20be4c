#pragma once

#include <optional>
#include <vector>

// The account card Tc_kart_F ("CARİ KART KAYDI") on Data.cari: the pages "&GENEL BİLGİLER",
// "&E - BİLGİLER", "Ö&ZEL BİLGİLER" and "&HESAP BİLGİLERİ", the photo, the quality light and the
// black-list box, the note stamp, the web address, the user stamps, the tool bar (collection,
// payment, balance card, statement, finder, address label, exit) and the navigator. F4 new, F2 save,
// F3 cancel, Ctrl+F3 delete, F9 the finder, Esc close; Enter moves to the next field.
//
// The card's rules are the account rules of src/accounts; the screen follows their results
// through the data source of cari. Screens of other parts of the program are opened through the
// hooks; a command whose screen the program does not offer stays disabled.

#include <QHash>
#include <functional>

#include "core/forms/record_screen.h"
#include "platform/scoped_value.h"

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
class DbImage;
class Navigator;
} // namespace ui

class Tc_kart_F : public core::RecordScreen {
    Q_OBJECT

public:
    struct Hooks {
        std::function<void(bool payment)> movementEntry; // "&Tahsilat Yap" / "&Ödeme Yap"
        std::function<void()> balanceCard;               // "&Bakiyesi"
        std::function<void()> statement;                 // "Hesap E&xtresi"
        std::function<bool()> finder;                    // "Cari B&ul", F9; true when an account was chosen (cari_2)
        std::function<void()> addressLabel;              // "&Adres - Etiket"
        std::function<void(bool details)> eInvoiceQuery; // "sor" / "e-bilgi"
        // Asks for a picture file (empty: cancelled). Empty hook: a file dialog.
        std::function<QString()> pickPicture;
    };

    enum Page { GeneralPage, EDocumentPage, PrivatePage, AccountPage };

    // `newAccountForFinder`: the finder's "Yeni Cari Ekle" opened it; the card starts a new row at
    // show and hands back the key of the account posted on it (accountForFinder()).
    explicit Tc_kart_F(core::TData& data, Hooks hooks = {}, bool newAccountForFinder = false,
                       QWidget* parent = nullptr);
    ~Tc_kart_F() override;

    // Opened for the finder's new account: the key of the account last posted on it (0: none was).
    double accountForFinder() const { return accountForFinder_; }

    QTabWidget* pages() const { return pages_; }
    QWidget* control(const QString& field) const { return controls_.value(field); }
    QAction* action(const QString& objectName) const;
    QLabel* qualityLight() const { return light_; }
    core::PicturePanel* photo() const { return photo_; }
    QWidget* discountRates() const { return discountRates_; }

    // c_kart_F_kayitsayisinagore_detailtablo_erisim_KONTROLU.
    void updateButtonStates();
    // The quality light and the black-list box.
    void applyIndicator();
    void showIndicator(bool blackListed, const QString& performance);
    // The discount rates follow "Fatura Altı İskontosu Uygula".
    void applyDiscountRates();

    // Tool-bar commands.
    void collection(bool payment);
    void openBalanceCard();
    void openStatement();
    void findAccount();
    void printAddressLabel();
    void stampNote();
    void openWebAddress();

    // The photo of the current row (none while a new row is entered).
    void showPhoto();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A control of the given kind bound to a field of cari (named after the field).
    template <typename Control> Control* bound(const char* field);
    void build();
    QWidget* buildGeneralPage();
    QWidget* buildEDocumentPage();
    QWidget* buildPrivatePage();
    QWidget* buildAccountPage();
    QLayout* buildToolBar();
    void prepareOnShow();
    void fillLists();
    void followState();
    // F4 on a new card that holds only what the insert gave it cancels that card first, so that
    // no empty account is saved; any other F4 saves the card being entered and starts a new one.
    void insertCard();
    void rememberNewCard();
    std::vector<QVariant> cardValues() const;

    Hooks hooks_;
    bool newAccountForFinder_ = false;
    double accountForFinder_ = 0;
    // The finder's new account: the rules hand the posted account's key to the card while it lives.
    std::optional<platform::ScopedValue<std::function<void(double)>>> forFinder_;
    QHash<QString, QWidget*> controls_;
    QTabWidget* pages_ = nullptr;
    QLabel* light_ = nullptr;
    core::PicturePanel* photo_ = nullptr;
    QWidget* discountRates_ = nullptr;
    bool prepared_ = false;
    std::optional<std::vector<QVariant>> newCard_; // the new card as the insert left it
};
