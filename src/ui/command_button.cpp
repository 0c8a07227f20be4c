/*
 * Builds a parentless push button, so the caller must put it in a layout or give it an owner.
 */
#include "ui/command_button.h"

#include <QPushButton>

namespace ui {

QPushButton* newCommandButton(const char* objectName, const QString& text, const QString& hint)
{
    auto* button = new QPushButton(text);
    button->setObjectName(QLatin1String(objectName));
    button->setToolTip(hint);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace ui
