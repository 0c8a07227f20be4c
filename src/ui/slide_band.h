#pragma once

// Two panels side by side with a slide button between them: one panel open, the other folded to
// a narrow strip (the document screens' header and footer bands).

#include <QFrame>
#include <QString>

class QToolButton;

namespace ui {

class SlideBand : public QFrame {
public:
    // The width of a folded panel: as wide as the slide button beside it, so the strip and the
    // button read as one handle.
    static constexpr int kStripWidth = 25;

    // `left` and `right` become the band's; the button is named `buttonName`, takes no focus, and
    // its hint says what a click opens (`openRightHint` while the left panel is open). Both panels
    // stay as given until the first showLeft; a click on the button only emits its `clicked` (the
    // screen decides what a fold does beyond the panels).
    SlideBand(const QString& name, QFrame* left, QFrame* right, const QString& buttonName, QString openRightHint,
              QString openLeftHint, QWidget* parent = nullptr);

    // A side of a band: a framed panel named `name`, for the screen to fill.
    static QFrame* newPanel(const QString& name);

    QToolButton* button() const { return button_; }
    QFrame* left() const { return left_; }
    QFrame* right() const { return right_; }
    bool leftOpen() const { return leftOpen_; }

    // Opens one panel and folds the other: the folded one is disabled with its own widgets hidden,
    // and the button points to it (">" while the left one is open, "<" otherwise).
    void showLeft(bool open);

private:
    QFrame* left_;
    QFrame* right_;
    QToolButton* button_;
    QString openRightHint_;
    QString openLeftHint_;
    bool leftOpen_ = true;
};

} // namespace ui
