#pragma once

// The miniature of one sheet ("Sayfa Önizleme"): the page outline, upright 234 × 389 pixels or
// lying ("YATAY") 389 × 234, with a mark at each slot's top-left corner that fits the page.

#include <QWidget>

#include "labels/sheet_builder.h"

namespace labels {

class PagePreview : public QWidget {
    Q_OBJECT
public:
    explicit PagePreview(QWidget* parent = nullptr);
    void setDesign(const Design& design);

    // The slots drawn and the page outline, in the miniature's pixels.
    QList<QRect> slotRects() const;
    QSize pageSize() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF paperMm() const;
    Design design_;
};

} // namespace labels
