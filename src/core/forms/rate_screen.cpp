#include "core/forms/rate_screen.h"

#include <utility>

#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "core/forms/movement_rate_window.h"
#include "db/table.h"
#include "ui/db_line_edit.h"
#include "ui/db_navigation.h"
#include "ui/errors.h"
#include "ui/messages.h"
#include "ui/navigator.h"

namespace core {

RateScreen::RateScreen(TData& data, Setup setup, std::function<void()> currencyCard, QWidget* parent)
    : ui::Screen(parent), data_(data), setup_(std::move(setup)), currencyCard_(std::move(currencyCard))
{
    setObjectName(setup_.objectName);
    db::DataSource* header = &data_.source(setup_.sourceName);
    auto* main = new QVBoxLayout(this);
    main->addWidget(newRateHeading());

    auto* rates = new QGridLayout;
    const QString& own = setup_.ownSymbol;
    auto rateRow = [&](int row, const QString& field, const QString& caption) {
        auto* line = new QWidget;
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new QLabel(caption));
        auto* box = new ui::DbCurrencyEdit;
        box->setObjectName(field);
        box->bind(header, field);
        layout->addWidget(box, 1);
        layout->addWidget(new QLabel(own));
        rates->addWidget(line, row, 0);
        return line;
    };
    buying_ = rateRow(0, setup_.buyingField, QStringLiteral("Alış Kuru  "));
    selling_ = rateRow(1, setup_.sellingField, QStringLiteral("Satış Kuru  "));
    main->addLayout(rates);

    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    auto* newRate = button("Button_yeni_kur", QStringLiteral("&Yeni Kur Girişi"),
                           QStringLiteral("Yeni Kur Girişi Yap..   (Alt+ Y)"));
    newRate->setEnabled(bool(currencyCard_));
    connect(newRate, &QPushButton::clicked, this, [this] { ui::runReported([this] { currencyCard_(); }); });
    auto* transfer =
        button("Button_kur_aktar", QStringLiteral("Kur &Aktar"), QStringLiteral("Kur Aktarımı Yap..       (Alt+ A)"));
    menu_ = newRateTransferMenu(this, [this] { takeRates(true); }, [this] { takeRates(false); });
    connect(transfer, &QPushButton::clicked, this,
            [this, transfer] { menu_->popup(mapToGlobal(QPoint(buying_->width() + 3, transfer->y() + 3))); });
    auto* info = button("Button_bilgi", QStringLiteral("?"), QStringLiteral("Bilgi.."));
    connect(info, &QPushButton::clicked, this, [] { showRateNote(); });
    auto* exit = button("Button_cikis", QStringLiteral("Çıkış"), QStringLiteral("Formu Kapat..      (Esc)"));
    connect(exit, &QPushButton::clicked, this, [this] { close(); });
    main->addLayout(buttons);

    main->addWidget(newRateNavigator(header, this));
}

void RateScreen::showEvent(QShowEvent* event)
{
    const QString choice = setup_.rateChoice();
    buying_->setVisible(choice != QLatin1String("SATIS"));
    selling_->setVisible(choice != QLatin1String("ALIS"));
    ui::Screen::showEvent(event);
}

void RateScreen::takeRates(bool documentMoment)
{
    db::DataSet* d = data_.source(setup_.sourceName).dataSet();
    auto* header = qobject_cast<db::Table*>(d);
    if (!header)
        return;
    QDateTime moment = QDateTime::currentDateTime();
    if (documentMoment)
        moment =
            QDateTime(header->fieldByName(setup_.dateField).asDate(), header->fieldByName(setup_.timeField).asTime());
    const ExchangeRates rates = setup_.ratesAt(header->fieldByName(setup_.symbolField).asString(), moment);
    if (!header->isEditing())
        header->edit();
    header->fieldByName(setup_.buyingField).setAsFloat(rates.buying);
    header->fieldByName(setup_.sellingField).setAsFloat(rates.selling);
}

} // namespace core
