#include "accounts/forms/currency_screen.h"

#include <QBoxLayout>
#include <QPushButton>

#include "accounts/account_flags.h"
#include "accounts/card_form_rules.h"
#include "accounts/forms/d_bul_U.h"
#include "accounts/forms/form_parts.h"
#include "core/data/data_modules.h"
#include "db/data_source.h"
#include "stock/card_form_rules.h"
#include "ui/db_screen.h"
#include "ui/errors.h"

namespace accounts {

CurrencyScreen::CurrencyScreen(core::TData& data, Setup setup, QWidget* parent)
    : ui::Screen(parent), data_(data), setup_(std::move(setup)), source_(&data_.source(setup_.sourceName))
{
    setObjectName(setup_.formName);
    setShownFlag(setup_.shownFlag);
    addEditedSource(ui::editedSource(*source_));
}

CurrencyScreen::~CurrencyScreen() = default;

QWidget* CurrencyScreen::control(const QString& field) const
{
    return findChild<QWidget*>(field);
}

QPushButton* CurrencyScreen::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

bool CurrencyScreen::refusedWhileEditing()
{
    return accounts::refusedWhileEditing(*source_->dataSet(), setup_.unsavedText);
}

void CurrencyScreen::openRateReport()
{
    if (!refusedWhileEditing())
        openOrGoBack(*this, rd_kur_F_acik, setup_.rateReport);
}

void CurrencyScreen::findCurrency()
{
    if (!refusedWhileEditing())
        accounts::findCurrency(data_, setup_.finder);
}

void CurrencyScreen::runCommand(const std::function<void()>& command)
{
    ui::runReported(command);
}

QPushButton* CurrencyScreen::addCommand(QBoxLayout* buttons, const char* objectName, const QString& text,
                                        std::function<void()> command, bool enabled)
{
    QPushButton* b = addCommandButton(buttons, objectName, text, [this, command = std::move(command)] { runCommand(command); });
    b->setEnabled(enabled);
    return b;
}

void CurrencyScreen::addClosingCommands(QBoxLayout* buttons)
{
    addCommand(buttons, "ToolButtonKURRAPORU", QStringLiteral("Kur &Raporu"), [this] { openRateReport(); },
               setup_.rateReport || platform::appState().flag(rd_kur_F_acik));
    addCommand(buttons, "ToolButtonDOVIZBUL", QStringLiteral("Döviz B&ul"), [this] { findCurrency(); }, bool(setup_.finder));
    buttons->addStretch();
    addCommand(buttons, "ToolButtonCIKIS", QStringLiteral("Çıkış"), [this] { reject(); }, true);
}

void CurrencyScreen::addFooter(QBoxLayout* main)
{
    const RecordFooter footer = addRecordFooter(main, source_, this);
    stampPanel_ = footer.stamps;
    navigator_ = footer.navigator;
}

void CurrencyScreen::showStampsAsSet()
{
    stampPanel_->setVisible(stock::userStampsShown(data_));
}

} // namespace accounts
