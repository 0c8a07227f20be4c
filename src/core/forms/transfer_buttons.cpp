/*
 * Makes the button row of a transfer dialog: one button runs the given action through
 * ui::runReported, the other rejects the dialog. The row has no parent, so the caller must add it
 * to a layout.
 */
#include "core/forms/transfer_buttons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

#include "ui/errors.h"

namespace core {

QHBoxLayout* newTransferButtonRow(QDialog* screen, const QString& completeName, const QString& closeName,
                                  std::function<void()> complete)
{
    auto* row = new QHBoxLayout;
    auto* completing = new QPushButton(QStringLiteral("&VİRMAN İŞLEMİNİ TAMAMLA"));
    completing->setObjectName(completeName);
    completing->setToolTip(QStringLiteral("VİRMAN (Çıkış ve Giriş) İŞLEMİNİ TAMAMLA.."));
    // In a dialog push buttons are auto-default, so Enter in an edit could start the transfer
    // without this.
    completing->setAutoDefault(false);
    completing->setMinimumHeight(36);
    // The lambda owns the action, and the connection ends with `screen`, so the action may refer
    // to it.
    QObject::connect(completing, &QPushButton::clicked, screen,
                     [complete = std::move(complete)] { ui::runReported(complete); });
    auto* close = new QPushButton(QStringLiteral("KAPAT"));
    close->setObjectName(closeName);
    close->setToolTip(QStringLiteral("Esc"));
    close->setAutoDefault(false);
    QObject::connect(close, &QPushButton::clicked, screen, &QDialog::reject);
    row->addWidget(completing, 1);
    row->addWidget(close);
    return row;
}

} // namespace core
