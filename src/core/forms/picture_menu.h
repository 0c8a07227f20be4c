#pragma once

// The right-click menu of the main form's big picture (PopupMenu_Resim): loading, drawing and
// removing the two menu pictures, whose paths and switches the company settings keep
// (MENU_RESIM_YOLU, ALPHA25, MENU_RESIM_TRANSPARENT, MENU_RESIM_ORTALA_UZAT), the quick-access bar
// switch (LOGICAL11), the "Pratik Kullanım Klavuzu" mark (LOGICAL14), the about box and the exit.
// Every change is posted to the settings row at once and applied to the main form.

#include <QObject>
#include <functional>

#include "core/startup/startup.h"

class QAction;
class QMenu;
class QWidget;

namespace core {

class PictureMenu : public QObject {
    Q_OBJECT

public:
    struct Hooks {
        std::function<void(const MenuPictures&)> apply; // draws the pictures on the main form
        std::function<void(bool)> quickBar;             // shows or hides the quick-access bar
        std::function<void()> about;
        std::function<void()> exit;
        std::function<QString()> pickPicture; // a picture file; empty: cancelled
    };
    PictureMenu(QWidget* parent, Hooks hooks);

    QMenu* menu() const { return menu_; }
    void setPicker(std::function<QString()> pick) { hooks_.pickPicture = std::move(pick); }
    QAction* item(const QString& name) const;
    // The enabled and checked states, as the menu opens.
    void update();

    void loadSmall();
    void loadBig();
    void toggleTransparent();
    void setStretch(bool stretch);
    void removeSmall();
    void removeBig();
    void showPath(bool small);
    void toggleQuickBar();
    void togglePracticalGuide();

private:
    QAction* add(QMenu* menu, const char* name, const QString& caption, void (PictureMenu::*command)(),
                 bool checkable = false);
    void write(const char* field, const QVariant& value);
    MenuPictures pictures() const;

    Hooks hooks_;
    QMenu* menu_ = nullptr;
};

} // namespace core
