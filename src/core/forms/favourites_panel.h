#pragma once

// The company's frequently used web addresses (the globe, hint "Sık Kullanılan Web Adresleri"):
// up to nine addresses of the active company (isyeri ALPHA14, ALPHA13, ..., ALPHA6) in a list
// panel under the top edge. A click on an address hands it to the desktop and hides the list.
// With nobody logged in the globe runs the login instead; a company without addresses is asked
// once whether to add some, and Yes opens the company card on its favourites page.

#include <QObject>
#include <QStringList>
#include <functional>

class QFrame;
class QListWidget;
class QWidget;

namespace core {

class TData;

// The active company's addresses, in order, the empty ones left out.
QStringList favouriteAddresses(TData& data);

class FavouritesPanel : public QObject {
    Q_OBJECT

public:
    struct Hooks {
        std::function<bool()> loggedIn;           // the menu "Parametreler" is open
        std::function<void()> login;              // the login command
        std::function<bool()> companyCardAllowed; // the menu "İşyeri" is enabled and shown
        std::function<void()> companyCard;        // the company card, on its favourites page
        std::function<int()> globeLeft;           // the left edge of the globe's panel
    };
    FavouritesPanel(QWidget* area, Hooks hooks);

    // The globe's click.
    void globeClicked();
    // Keeps a shown list in its place relative to the globe (the main form was resized).
    void place();

    QFrame* panel() const { return panel_; }
    QListWidget* list() const { return list_; }

private:
    void fill();
    void showPanel();
    void openAddress(const QString& address);

    Hooks hooks_;
    QFrame* panel_ = nullptr;
    QListWidget* list_ = nullptr;
};

} // namespace core
