#pragma once

// The window every designer is built on: a screen over one design at a time whose frame is the
// same from one designer to the next.
// - Frame: a window of fixed size (designs are drawn in pixels of the unscaled window) with no
//   help button; a title strip across the top ("Panel_baslik") with the designer's title in large
//   bold letters ("Label_baslik"); the navigator over the designs in its own row at the bottom
//   ("DBNavigator1"), its keys bound on the window.
// - Closing: Esc (reject) closes the panel open over the design first and the window only when
//   none was open. Closing writes what the designer holds (the value being typed, the design in
//   edit); when that is refused the window stays open, the refusal reported by the designer. Then
//   the designer asks what it asks on closing (its questions run with their errors reported) and
//   lets go of what it held while open.
// A designer whose frame is its own (no fixed size, no title strip) uses the closing part only.

#include "ui/screen.h"

class QFrame;
class QLabel;
class QVBoxLayout;

namespace ui {

class Navigator;

class DesignerWindow : public Screen {
    Q_OBJECT
public:
    explicit DesignerWindow(QWidget* parent = nullptr);

    void reject() override;
    void done(int result) override;

    // The frame: fixed at `size`, no help button; the returned column (no margins, no spacing)
    // takes the strips, the design area and the navigator row from top to bottom.
    QVBoxLayout* newFixedFrame(QSize size);
    // The title strip: `height` pixels high, the light band under the title.
    static QFrame* newTitleStrip(int height);
    // The designer's title: 14 points, bold, centred.
    static QLabel* newTitleLabel(const QString& title);
    // Puts `navigator` in its own row at the bottom of `frame` and binds its keys on this window.
    Navigator* addNavigatorRow(QVBoxLayout* frame, Navigator* navigator);

protected:
    // Runs once, the first time the window is shown (after the screen's own showing).
    virtual void firstShown() { }
    // Closes the panel open over the design; false when none was open.
    virtual bool closeOpenPanel() { return false; }
    // Writes what the designer holds; false keeps the window open.
    virtual bool saveBeforeClose() { return true; }
    // The designer's questions and reminders on closing, after a successful save.
    virtual void askOnClose() { }
    // Lets go of what the designer held while open; runs just before the window closes.
    virtual void releaseOnClose() { }

    void showEvent(QShowEvent* event) override;

private:
    bool shownOnce_ = false;
};

} // namespace ui
