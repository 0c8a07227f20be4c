/*
 * Builds a vertical column of command buttons, each placed below the earlier ones in call order
 * and handed back for the caller to connect.
 */
#include "documents/forms/command_column.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "ui/command_button.h"

namespace documents {

CommandColumn::CommandColumn() : column_(new QWidget), layout_(new QVBoxLayout(column_))
{
    column_->setObjectName(QStringLiteral("Panel_komutlar"));
    column_->setMaximumWidth(112);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(2);
}

QPushButton* CommandColumn::add(const char* name, const QString& caption, const QString& hint, bool enabled)
{
    QPushButton* b = ui::newCommandButton(name, caption, hint);
    b->setEnabled(enabled);
    layout_->addWidget(b);
    return b;
}

QPushButton* CommandColumn::addExit(QWidget* screen)
{
    QPushButton* exit =
        add("Button_cikis", QStringLiteral(" ÇIKIŞ "), QStringLiteral("Formu Kapat..          (Esc)"), true);
    // With the screen as context object the connection ends with it, so the lambda cannot run on a
    // destroyed screen.
    QObject::connect(exit, &QPushButton::clicked, screen, [screen] { screen->close(); });
    // A button added after this would land below the stretch, so the exit comes last.
    layout_->addStretch();
    return exit;
}

} // namespace documents
