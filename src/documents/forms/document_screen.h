#pragma once

// The screen a document is edited on (an invoice, a production, an instalment plan): what these
// screens do the same way, once. The body under the bold title "Label_baslik"; the table of the
// data-aware controls by field and the command buttons found by name; the close questions of the
// document and of its rows, one text for each group; keys that run a command only while its button
// is enabled, and the arrow keys held with a modifier that open the left or the right side of
// something; the header and footer slide bands (document_bands.h) with the side each shows; the
// navigator "DBNavigator1" at the bottom with F4, F2, F3 and Ctrl+F3 bound on the screen. What a
// fold shows beyond its panels, the navigator's target and every command stay the screen's own.

#include <QHash>
#include <QString>
#include <functional>
#include <initializer_list>

#include "ui/screen.h"

class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace ui {
class Navigator;
class SlideBand;
} // namespace ui

namespace documents {

class DocumentScreen : public ui::Screen {
    Q_OBJECT

public:
    // A data-aware control by its field (or a panel the screen named in the table).
    QWidget* control(const QString& field) const { return controls_.value(field); }
    QPushButton* button(const QString& objectName) const;
    QLabel* titleLabel() const { return title_; }
    ui::Navigator* navigator() const { return navigator_; }

    // True when the left panel of a band (the header's general one, the footer's totals) is open.
    bool headerShowsGeneral() const { return headerGeneral_; }
    bool footerShowsTotals() const { return footerTotals_; }
    void toggleHeaderPanels(); // Ctrl+Left/Right
    void toggleFooterPanels(); // Alt+Left/Right

protected:
    explicit DocumentScreen(QWidget* parent);

    // The screen's layout (margins 6, 4, 6, 4; `spacing` between its rows) with the title on top.
    QVBoxLayout* newBody(const QString& title, int spacing);

    // The close questions of a group of sources (a document, then its rows), asked in the order
    // given with `question` as their text; a source's own question is replaced.
    void askOnClose(const QString& question, std::initializer_list<ui::EditedSource> sources);

    // `key` runs `command` when the button `buttonName` is there and enabled, else nothing.
    void bindWhenEnabled(const QKeySequence& key, const char* buttonName, std::function<void()> command);
    // The left and right arrows held with `modifier` run `left` and `right`.
    void bindArrows(Qt::KeyboardModifier modifier, std::function<void()> left, std::function<void()> right,
                    Commit commit);

    // The header band (general and special panels) and the footer band (totals and notes); their
    // buttons and their keys (Ctrl and Alt with the arrows, bound here) toggle them.
    ui::SlideBand* newHeaderBand(QFrame* general, QFrame* special);
    ui::SlideBand* newFooterBand(QFrame* totals, QFrame* notes);
    // Opens the header's general (true) or special panel, the footer's totals (true) or notes.
    void showHeaderPanels(bool general);
    void showFooterPanels(bool totals);
    // The header's side holding `field` (the special one when `special`) opened and the field
    // focused; refuseAt then warns "Uyarı" with `text` (a header value missing or wrong).
    void focusOnHeader(bool special, const QString& field);
    void refuseAt(bool special, const QString& field, const QString& text);
    // What a fold shows beyond the band's panels, after a band opened a side.
    virtual void headerPanelsShown() { }
    virtual void footerPanelsShown() { }

    // The navigator added at the bottom of `body`, its keys bound on the screen.
    void addNavigator(QVBoxLayout* body, ui::Navigator* navigator);

    QHash<QString, QWidget*> controls_;

private:
    QLabel* title_ = nullptr;
    ui::Navigator* navigator_ = nullptr;
    ui::SlideBand* headerBand_ = nullptr;
    ui::SlideBand* footerBand_ = nullptr;
    bool headerGeneral_ = true;
    bool footerTotals_ = true;
};

} // namespace documents
