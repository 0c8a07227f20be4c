#pragma once

// The company card Tisyeri_F ("İŞYERİ KART KAYDI") on the companies table `isyeri`: general data
// with the logo, the electronic-document pages, private data, bank accounts and the frequently used
// web addresses. The full navigator with rows, the save-only one without; F4 new, F2 save, F3
// cancel, Ctrl+F3 delete, Esc close. While it shows it registers itself with the company rules
// (core::CompanyCardView), which reach the card only through that view.
//
// The integrator password is typed into a password field that never shows the stored password; a
// typed password is staged and goes to the secret store when the row is saved.

#include <QHash>
#include <functional>

#include "core/company/company_logo.h"
#include "core/company/company_rules.h"
#include "ui/screen.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

namespace core {
class TData;
}
namespace ui {
class Navigator;
}

class Tisyeri_F : public ui::Screen, public core::CompanyCardView {
    Q_OBJECT

public:
    struct Hooks {
        // The main menu's e-document information command; its button is hidden when empty.
        std::function<void()> eDocumentInformation;
        // Asks for a picture file (empty: cancelled). Empty hook: a file dialog.
        std::function<QString()> pickPicture;
        // The computer's name (empty hook: the host name).
        std::function<QString()> computerName;
    };

    enum Page { GeneralPage, EDocumentsPage, PrivatePage, BanksPage, FavouritesPage };

    // `favouritesPage`: the card opens on the favourite web addresses (when it has a company).
    explicit Tisyeri_F(core::TData& data, Hooks hooks = {}, bool favouritesPage = false, QWidget* parent = nullptr);
    ~Tisyeri_F() override;

    // The close protocol of the card; true when it may close.
    bool mayClose();

    QTabWidget* pages() const { return pages_; }
    QTabWidget* eDocumentPages() const { return ePages_; }
    QWidget* control(const QString& field) const { return controls_.value(field); }
    QLineEdit* passwordEdit() const { return password_; }
    ui::Navigator* fullNavigator() const { return fullNavigator_; }
    ui::Navigator* saveNavigator() const { return saveNavigator_; }
    QLabel* logo() const { return logo_; }
    QLabel* logoPanelCaption() const { return logoCaption_; }
    QMenu* logoMenu() const { return logoMenu_; }
    QAction* logoAction(const QString& objectName) const;

    // Updates the logo menu's items as when it opens (LogoPopupPopup).
    void updateLogoMenu();
    // A click on the logo (Image1Click).
    void logoClicked();
    // The logo commands.
    void loadLogo();
    void removeLogoPicture();
    void toggleTransparent();
    void setStretch(bool stretch);
    void showLogoPath();

    // core::CompanyCardView
    void prepareNewRow() override;
    void setCodeLocked(bool locked) override;
    void rowSaved() override;
    void focusField(const QString& field) override;
    void showLogo(const core::LogoDisplay& logo) override;
    void closeCard() override;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void prepareOnShow();
    void eDocumentsShown();
    void refreshPassword();
    int pageOf(const QString& field) const;
    bool hasRows() const;

    core::TData& data_;
    Hooks hooks_;
    bool favouritesPage_ = false;
    QTabWidget* pages_ = nullptr;
    QTabWidget* ePages_ = nullptr;
    QHash<QString, QWidget*> controls_;
    QHash<QString, int> pageOfField_;
    QLineEdit* password_ = nullptr;
    ui::Navigator* fullNavigator_ = nullptr;
    ui::Navigator* saveNavigator_ = nullptr;
    QLabel* logo_ = nullptr;
    QLabel* logoCaption_ = nullptr;
    QMenu* logoMenu_ = nullptr;
    QMenu* clickMenu_ = nullptr;
    QPushButton* infoButton_ = nullptr;
    QWidget* pageWidgets_[5] = {};
    bool prepared_ = false;
    bool closing_ = false;
};
