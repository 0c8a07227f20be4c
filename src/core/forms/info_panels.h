#pragma once

// The four information panels of the main picture area: education (Ari_paneli_egitim), support
// (Ari_paneli_destek), events (Ari_Paneli_etkinlik) and campaigns (Ari_Paneli_kampanya). A panel
// is opened by its speed button and by its item of "ONLINE ISLEMLER"; opening the one that is
// shown hides it, opening another swaps them. A shown panel sits 30 pixels from the top, 401
// pixels from the left on a main form at least 800 pixels wide (else 20), also after a resize.
// Its buttons hand the maker's pages to the desktop (core::openWebAddress); its "X" hides it.

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class QFrame;
class QWidget;

namespace core {

enum class InfoPanel { Education, Support, Events, Campaigns };

// The left edge of a shown panel on a main form of that width.
int infoPanelLeft(int mainFormWidth);
inline constexpr int kInfoPanelTop = 30;

struct InfoPanelLink {
    QString name; // the button's component name
    QString caption;
    QString address; // without "http://"; empty: `run` names a menu item instead
    QString runs;    // the menu item a button runs (the practical trainer)
};
// The buttons of a panel, in order.
std::vector<InfoPanelLink> infoPanelLinks(InfoPanel panel);
// Component name and title of a panel.
QString infoPanelName(InfoPanel panel);
QString infoPanelTitle(InfoPanel panel);

class InfoPanels : public QObject {
    Q_OBJECT

public:
    struct Hooks {
        std::function<void()> maximise; // the main form
        std::function<int()> mainFormWidth;
        std::function<void(const QString&)> runItem; // a menu item by name
    };
    // The panels are children of `area`, placed freely above its layout.
    InfoPanels(QWidget* area, Hooks hooks);

    void toggle(InfoPanel panel);
    void hideAll();
    // Moves every shown panel by the width rule (the main form was resized).
    void place();
    QFrame* panel(InfoPanel panel) const { return panels_[static_cast<int>(panel)]; }

private:
    QFrame* build(QWidget* area, InfoPanel panel);

    Hooks hooks_;
    std::array<QFrame*, 4> panels_{};
};

} // namespace core
