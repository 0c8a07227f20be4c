#include "accounts/forms/currency_screen.h"

#include <QBoxLayout>
#include <QPushButton>

#include "accounts/account_flags.h"
#include "accounts/forms/d_bul_U.h"
#include "accounts/forms/form_parts.h"
#include "ui/errors.h"

namespace accounts {

CurrencyScreen::CurrencyScreen(core::TData& data, const Setup& setup, Openers openers, QWidget* parent)
    : core::RecordScreen(data, setup, parent), openers_(std::move(openers))
{
}

CurrencyScreen::~CurrencyScreen() = default;

QWidget* CurrencyScreen::control(const QString& field) const
{
    return findChild<QWidget*>(field);
}

void CurrencyScreen::openRateReport()
{
    if (!refusedWhileEditing())
        openOrGoBack(*this, rd_kur_F_ekrani, openers_.rateReport);
}

void CurrencyScreen::findCurrency()
{
    if (!refusedWhileEditing())
        accounts::findCurrency(data_, openers_.finder);
}

void CurrencyScreen::runCommand(const std::function<void()>& command)
{
    ui::runReported(command);
}

QPushButton* CurrencyScreen::addCommand(QBoxLayout* buttons, const char* objectName, const QString& text,
                                        std::function<void()> command, bool enabled)
{
    QPushButton* b =
        addCommandButton(buttons, objectName, text, [this, command = std::move(command)] { runCommand(command); });
    b->setEnabled(enabled);
    return b;
}

void CurrencyScreen::addClosingCommands(QBoxLayout* buttons)
{
    addCommand(
        buttons, "ToolButtonKURRAPORU", QStringLiteral("Kur &Raporu"), [this] { openRateReport(); },
        openers_.rateReport || ui::isShown(rd_kur_F_ekrani));
    addCommand(
        buttons, "ToolButtonDOVIZBUL", QStringLiteral("Döviz B&ul"), [this] { findCurrency(); }, bool(openers_.finder));
    buttons->addStretch();
    addCommand(
        buttons, "ToolButtonCIKIS", QStringLiteral("Çıkış"), [this] { reject(); }, true);
}

} // namespace accounts
