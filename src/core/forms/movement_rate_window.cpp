/*
 * Builds a window for editing the two rates of one movement, plus free functions that make its
 * heading, transfer menu, note and navigator. Both edits and the navigator bind to the data source
 * named in the setup, so typing and saving act on that source's current row. The transfer menu
 * calls back into the window, which commits pending input and then hands the work to the setup's
 * callbacks. The window itself does not look up a rate. Button commands and menu actions run
 * through ui::runReported.
 */
#include "core/forms/movement_rate_window.h"

#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "core/settings/settings_globals.h"
#include "ui/db_line_edit.h"
#include "ui/db_navigation.h"
#include "ui/errors.h"
#include "ui/pending_value.h"
#include "ui/messages.h"
#include "ui/navigator.h"

namespace core {

// The setup is moved into its member before build() runs, because build() reads the source name
// and the currency card from setup_.
MovementRateWindow::MovementRateWindow(TData& data, Setup plan, QWidget* parent)
    : ui::Screen(parent), data_(data), setup_(std::move(plan))
{
    setObjectName(QLatin1String(setup_.formName));
    build();
}

MovementRateWindow::~MovementRateWindow() = default;

void MovementRateWindow::build()
{
    auto* main = new QVBoxLayout(this);
    main->addWidget(newRateHeading());

    // Kept as a pointer into `data_`. Both rate edits and the navigator share it, so they follow
    // the same current row.
    db::DataSource* movements = &data_.source(QLatin1String(setup_.source));
    auto* form = new QFormLayout;
    const QString own = platform::appState().value(kpb_simgesi);
    auto rate = [&](const char* field, const QString& caption) {
        auto* edit = new ui::DbCurrencyEdit;
        edit->setObjectName(QLatin1String(field));
        edit->bind(movements, QLatin1String(field));
        auto* line = new QHBoxLayout;
        line->addWidget(edit);
        line->addWidget(new QLabel(own));
        form->addRow(caption, line);
        return edit;
    };
    buying_ = rate("DVZ_ALIS", QStringLiteral("Alış Kuru"));
    selling_ = rate("DVZ_SATIS", QStringLiteral("Satış Kuru"));
    main->addLayout(form);

    menu_ = newRateTransferMenu(this, [this] { takeRatesOfMovement(); }, [this] { takeRatesOfNow(); });

    auto* buttons = new QHBoxLayout;
    // Each command is moved into its click handler and wrapped in ui::runReported. Auto-default is
    // off so that Enter in a rate edit does not press one of these buttons.
    auto add = [&](const char* name, const QString& text, std::function<void()> command) {
        auto* b = new QPushButton(text);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, command = std::move(command)] { ui::runReported(command); });
        buttons->addWidget(b);
        return b;
    };
    // Created with an empty command, since this button opens a menu. The disconnect drops the
    // handler that add() made; otherwise a click would also call an empty std::function, which
    // throws.
    QPushButton* transfer = add("Button_kur_aktar", QStringLiteral("Kur &Aktar"), {});
    disconnect(transfer, &QPushButton::clicked, nullptr, nullptr);
    // The menu opens at the button's top right corner: for a button 90 pixels wide, the local
    // point (90, 0) mapped to the screen.
    connect(transfer, &QPushButton::clicked, this,
            [this, transfer] { menu_->popup(transfer->mapToGlobal(QPoint(transfer->width(), 0))); });
    add("Button_yeni_kur", QStringLiteral("&Yeni Kur Girişi"), [this] {
        setup_.currencyCard();
    })->setEnabled(bool(setup_.currencyCard));
    add("Button_bilgi", QStringLiteral("Bilgi.."), [] { showRateNote(); });
    main->addLayout(buttons);

    auto* bottom = new QHBoxLayout;
    navigator_ = newRateNavigator(movements, this);
    bottom->addWidget(navigator_);
    bottom->addStretch();
    auto* close = new QPushButton(QStringLiteral("Çıkış"));
    close->setObjectName(QStringLiteral("Button_cikis"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(close);
    main->addLayout(bottom);
}

QPushButton* MovementRateWindow::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

// Pending input is committed before the callback runs, so the transferred rates come after
// anything just typed and not the other way round. The callback is called without a check, so the
// setup must supply it.
void MovementRateWindow::takeRatesOfMovement()
{
    ui::commitPendingValues();
    setup_.takeRatesOfMovement();
}

// Date and time come from one reading of the clock. Two readings around midnight could pair the
// old date with 00:00 of the next day.
void MovementRateWindow::takeRatesOfNow()
{
    ui::commitPendingValues();
    const QDateTime now = QDateTime::currentDateTime();
    setup_.takeRatesAt(now.date(), now.time());
}

QLabel* newRateHeading()
{
    auto* heading = new QLabel(QStringLiteral("Bu Harekete Ait Döviz Kuru"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    return heading;
}

// The callbacks are moved into the actions' handlers. `owner` is both the menu's parent and the
// context of the connections, so the menu is deleted with it and the handlers stop then.
QMenu* newRateTransferMenu(QWidget* owner, std::function<void()> ofMoment, std::function<void()> ofNow)
{
    auto* menu = new QMenu(owner);
    menu->setObjectName(QStringLiteral("PopupMenu_kur"));
    menu->addAction(QStringLiteral("İşlem Anındaki Kuru Aktar"), owner,
                    [run = std::move(ofMoment)] { ui::runReported(run); })
        ->setObjectName(QStringLiteral("IslemAnindakiKuruAktar1"));
    menu->addAction(QStringLiteral("Şu An Geçerli Kuru Aktar"), owner, [run = std::move(ofNow)] { ui::runReported(run); })
        ->setObjectName(QStringLiteral("SuAnGecerliKuruAktar1"));
    return menu;
}

void showRateNote()
{
    ui::messages().information(QStringLiteral("Bilgi"),
                               QStringLiteral("Döviz kurları bu harekete ait döviz kurlarıdır.\r\r"
                                              "Bu kurlardaki değişiklik , döviz kur hareketlerini\retkilemez."));
}

// The navigator is created without a parent, so the caller has to place it in a layout or
// otherwise own it. Insert and Delete are disallowed in addition to being left out of the visible
// buttons, and the keys are bound to `screen` rather than to the navigator.
ui::Navigator* newRateNavigator(db::DataSource* rates, QWidget* screen)
{
    auto* navigator = new ui::Navigator;
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    using B = ui::Navigator::Button;
    navigator->setVisibleButtons({B::Post, B::Cancel});
    navigator->setCaption(B::Post, QStringLiteral("Kaydet (F2)"));
    navigator->setCaption(B::Cancel, QStringLiteral("İptal Et (F3)"));
    ui::bindNavigator(*navigator, rates);
    navigator->setAllowed(B::Insert, false);
    navigator->setAllowed(B::Delete, false);
    navigator->bindKeys(screen);
    return navigator;
}

// The page is switched before the focus is set, because isVisible() is false for a widget on a tab
// page that is not in front. A refusal without a case here still gets its message and the page
// change, but the focus is not moved.
void showRateRefusal(RateRefusal refusal, QTabWidget* pages, QWidget* symbolBox, QWidget* date, QWidget* time)
{
    tellRateRefusal(refusal);
    pages->setCurrentIndex(0);
    switch (refusal) {
    case RateRefusal::NoCurrency:
    case RateRefusal::UnknownCurrency:
        if (symbolBox->isVisible() && symbolBox->isEnabled())
            symbolBox->setFocus();
        break;
    case RateRefusal::NoDate: date->setFocus(); break;
    case RateRefusal::NoTime: time->setFocus(); break;
    }
}

} // namespace core
