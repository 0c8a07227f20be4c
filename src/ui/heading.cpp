/*
 * Makes a bold title label, which the caller owns until it gets a parent.
 */
#include "ui/heading.h"

#include <QLabel>

namespace ui {

QLabel* newHeading(const QString& text, const QString& objectName, HeadingLook look)
{
    auto* heading = new QLabel(text);
    if (!objectName.isEmpty())
        heading->setObjectName(objectName);
    QFont bold = heading->font();
    bold.setBold(true);
    // At the default scale of 1.2, a 10-point font becomes 12 points.
    bold.setPointSizeF(bold.pointSizeF() * look.scale);
    heading->setFont(bold);
    if (look.centered)
        heading->setAlignment(Qt::AlignCenter);
    return heading;
}

} // namespace ui
