#pragma once

// The live preview of one label of a design: its frame, the symbol and the text items switched on,
// drawn at the screen's logical resolution (one millimetre is ppi / 25.4 display pixels). The
// symbol and each text can be dragged with the left button; where it is let go, its position in
// the label is told in whole millimetres (display pixels rounded to millimetres, halves to even;
// left of or above the label below 0).
// The right button on the symbol or on a text asks for its settings (no menu).

#include <QWidget>
#include <functional>
#include <optional>

#include "labels/sheet_builder.h"

namespace labels {

// The size in display pixels at `ppi` of the symbol the live preview draws for `record` with
// `design` (also while the bars are switched off); empty when the number cannot be encoded.
QSize previewSymbolPx(const Design& design, const LabelRecord& record, double ppi);

class LabelPreview : public QWidget {
    Q_OBJECT
public:
    explicit LabelPreview(QWidget* parent = nullptr);

    void setContent(const Design& design, const LabelRecord& record);
    const Design& design() const { return design_; }

    // Item 0 is the symbol, 1 .. 10 the text items.
    std::function<void(int item, int leftMm, int topMm)> moved;
    std::function<void(int item)> settingsAsked;

    // Pixels per inch the preview draws at (the widget's logical resolution unless set).
    double ppi() const;
    void setPpi(double ppi)
    {
        ppi_ = ppi;
        update();
    }
    // Where the label's top-left corner lies in the widget.
    static constexpr int kOrigin = 12;
    // The box of an item in widget pixels (empty when the item is not drawn).
    QRect itemRect(int item) const;
    // The item under a widget point: 0 symbol, 1..10 texts, -1 none (texts over the symbol).
    int itemAt(QPoint point) const;

    // The label's outline (its stored size in display pixels) and the area it stands in: 235 wide
    // for an outline narrower than 235, else the outline's width + 2; 114 high for an outline lower
    // than 115, else the outline's height + 2. The widget is the area with room of kOrigin around it.
    QSize outlineSize() const;
    static QSize areaFor(QSize outline);
    // The area's left in a column: centred, never below 0 (a wider area is cut on the right).
    static int centredLeft(int column, int area);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double pxPerMm() const { return ppi() / 25.4; }
    QFont fontOf(const TextItem& item) const;
    QPoint itemOrigin(int item) const;

    Design design_;
    LabelRecord record_;
    double ppi_ = 0;
    struct Drag {
        int item = -1;
        QPoint grab; // the press point's offset inside the item
        QPoint at;   // the item's top-left while it is dragged
    };
    std::optional<Drag> drag_;
};

// The live preview's place in its column: centred across, at the top; it follows the column's
// width and the preview's size.
class LabelArea : public QWidget {
    Q_OBJECT
public:
    explicit LabelArea(QWidget* parent = nullptr);
    LabelPreview* preview() const { return preview_; }
    // Puts the preview in the middle again (after its size changed).
    void place();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    LabelPreview* preview_;
};

} // namespace labels
