#pragma once

// The miniature of one sheet ("Sayfa Önizleme"): the page outline, upright 234 × 389 pixels or
// lying ("YATAY") 389 × 234, and inside it a panel (223 × 365, lying 365 × 223) standing for the
// paper. Each slot of the design shows the page's template symbol, "0123456789" in "Code 128"
// without margins, at the top-left corner of the slot and of the size of the live preview's symbol
// shrunk to the panel's scale. A slot's place is that of the printed sheet with the label size and
// gaps taken as whole millimetres, in display pixels scaled by panel / page (across and down on
// their own); a symbol crossing the panel's right or bottom edge is left out.

#include <QImage>
#include <QWidget>

#include "labels/sheet_builder.h"

namespace labels {

class PagePreview : public QWidget {
    Q_OBJECT
public:
    explicit PagePreview(QWidget* parent = nullptr);
    // Builds the miniature of the design; the record's symbol gives the template symbol's size.
    void setContent(const Design& design, const LabelRecord& record);
    // Removes the symbols (the page outline stays).
    void clearLabels();
    bool hasLabels() const { return !labels_.isEmpty(); }

    // Pixels per inch the slot places are worked out at (the widget's logical resolution unless set).
    double ppi() const;
    void setPpi(double ppi) { ppi_ = ppi; }

    // The page outline and the panel, in the miniature's pixels.
    QSize pageSize() const;
    QSize panelSize() const;
    // The panel's scale factors: panel width / the page's width, panel height / the page's height,
    // both in display pixels.
    QSizeF scale() const;
    // The symbols shown, in the panel's pixels (one that does not fit is not listed).
    QList<QRect> slotRects() const { return labels_; }
    // The template symbol drawn on each slot, at the panel's scale.
    const QImage& slotImage() const { return label_; }
    static const QString& templateNumber();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF paperMm() const;
    QSize templateSize(const LabelRecord& record) const;
    QList<QRect> placeSlots(QSize symbol) const;
    static QImage drawTemplate(QSize size);

    Design design_;
    double ppi_ = 0;
    QList<QRect> labels_;
    QImage label_;
};

} // namespace labels
