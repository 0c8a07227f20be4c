/*
 * Gives the screens' command buttons one common look and makes a related screen's command either
 * open that screen or go back to it.
 */
#include "accounts/forms/form_parts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "ui/errors.h"

namespace accounts {

QPushButton* newCommandButton(const char* objectName, const QString& text, const QString& hint)
{
    auto* button = new QPushButton(text);
    button->setObjectName(QLatin1String(objectName));
    if (!hint.isEmpty())
        button->setToolTip(hint);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an edit could
    // then click one.
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumHeight(34);
    button->setMinimumWidth(140);
    return button;
}

QPushButton* addCommandButton(QBoxLayout* column, const char* objectName, const QString& text,
                              std::function<void()> command, const QString& hint)
{
    auto* button = newCommandButton(objectName, text, hint);
    // The command is moved into the connection, which ends with the button, so it may be a
    // temporary at the caller.
    QObject::connect(button, &QPushButton::clicked, button,
                     [command = std::move(command)] { ui::runReported(command); });
    column->addWidget(button);
    return button;
}

bool openOrGoBack(QDialog& screen, ui::ScreenName shown, const std::function<void()>& opener)
{
    if (ui::isShown(shown)) {
        screen.reject();
        return false;
    }
    if (opener)
        opener();
    return true;
}

} // namespace accounts
