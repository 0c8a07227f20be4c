#pragma once

// The user screen TKllnc_F ("PROGRAM KULLANICISI KAYDI"): the user record of `kullanici` on the tab
// "&Genel Bilgisi" (names, registration date, e-mail with a button that hands a mailto: address to
// the desktop, note, photo with its popup menu), the user name and password below the tabs, and
// the tab "YETKİSİ" with the rights boxes of `yetki` on nine pages. Showing "YETKİSİ" saves a new
// user first. Closing asks about pending changes, puts `kullanici` back on the logged-in user, loads
// the rights again and closes `yetki`. core::ruleContext().userForm is set while it shows.

#include <QHash>
#include <functional>

#include "ui/screen.h"

class QMenu;
class QTabWidget;

namespace core {
class TData;
class TData2;
} // namespace core
namespace ui {
class DbCheckBox;
class DbImage;
class DbLineEdit;
class Navigator;
} // namespace ui

class TKllnc_F : public ui::Screen {
    Q_OBJECT

public:
    // `reloadRights` loads the rights when the screen closes (the main form's loader).
    TKllnc_F(core::TData& data, core::TData2& data2, std::function<void()> reloadRights, QWidget* parent = nullptr);
    ~TKllnc_F() override;

    enum Tab { GeneralTab = 0, RightsTab = 1 };
    QTabWidget* tabs() const { return tabs_; }
    QTabWidget* rightsPages() const { return pages_; }
    ui::DbLineEdit* edit(const QString& field) const { return edits_.value(field); }
    ui::DbCheckBox* rightBox(const QString& field) const { return rightBoxes_.value(field); }
    QList<ui::DbCheckBox*> rightBoxes() const { return rightBoxes_.values(); }
    ui::Navigator* navigator() const { return navigator_; }
    ui::DbImage* photo() const { return photo_; }
    QMenu* photoMenu() const { return photoMenu_; }

    // The e-mail button: "mailto:" and the address, handed to the desktop (no shell).
    void sendMail();
    // Photo commands of the popup menu.
    void setPhotoPath(const QString& path);
    void removePhoto();
    void toggleTransparent();
    void setStretched(bool stretched);
    void showPhotoPath();
    // "Foto Üzerine Tıklanınca": what a plain click on the photo does ("1" load, "2" remove,
    // "3" transparency, "4" centred/stretched, "5" show the path), kept in `g_ayar` and posted at once.
    void setPhotoClickChoice(const QString& choice);
    void photoClicked();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildGeneralTab(QWidget* page);
    void buildRightsTab(QWidget* page);
    void tabChanged(int index);
    void showPhoto();
    void focusField(const QString& field);
    void updatePhotoMenu();
    void loadPhoto();

    core::TData& data_;
    core::TData2& data2_;
    std::function<void()> reloadRights_;
    QTabWidget* tabs_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QHash<QString, ui::DbLineEdit*> edits_;
    QHash<QString, ui::DbCheckBox*> rightBoxes_;
    ui::Navigator* navigator_ = nullptr;
    ui::DbImage* photo_ = nullptr;
    QMenu* photoMenu_ = nullptr;
    QMenu* clickMenu_ = nullptr;
    bool switchingTab_ = false;
};
