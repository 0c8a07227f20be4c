#include "accounts/forms/d_brm_U.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "accounts/account_flags.h"
#include "accounts/currency_display.h"
#include "accounts/forms/form_parts.h"
#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "db/data_source.h"
#include "db/table.h"
#include "ui/db_check_box.h"
#include "ui/db_image.h"
#include "ui/db_line_edit.h"
#include "ui/errors.h"
#include "ui/heading.h"
#include "ui/messages.h"

namespace {

using platform::appState;

} // namespace

Td_brm_F::Td_brm_F(core::TData& data, Hooks hooks, QWidget* parent, Start start)
    : accounts::CurrencyScreen(
        data,
        {.formName = QStringLiteral("d_brm_F"),
         .shownName = accounts::d_brm_F_ekrani,
         .sourceName = QStringLiteral("dvz_brm_S"),
         .unsavedText = QStringLiteral("Döviz Kartındaki İşleminizi Tamamladıysanız,Önce İşleminizi Kaydedin.")},
        {.rateReport = std::move(hooks.rateReport), .finder = std::move(hooks.finder)}, parent),
      rateForm_(std::move(hooks.rateForm)), dailyRatePrompt_(start == Start::DailyRatePrompt)
{
    build();
}

Td_brm_F::~Td_brm_F() = default;

void Td_brm_F::runCommand(const std::function<void()>& command)
{
    ui::runReported(command);
    showRatesNow();
}

void Td_brm_F::build()
{
    db::DataSource* source = this->source();
    auto* main = new QVBoxLayout(this);
    auto* heading = new QHBoxLayout;
    QLabel* title = ui::newHeading(QStringLiteral("DÖVİZ KART KAYDI"), QStringLiteral("Label_baslik"));
    const QFont bold = title->font();
    heading->addWidget(title);
    heading->addStretch();
    for (const char* name : {"SIMGESI", "ADI"}) {
        auto* label = new ui::DbLabel;
        label->setObjectName(QStringLiteral("DBText_") + QLatin1String(name));
        label->bind(source, QLatin1String(name));
        label->setFont(bold);
        heading->addWidget(label);
    }
    main->addLayout(heading);

    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* form = new QFormLayout;
    for (const auto& [caption, name] : {std::pair{"Simgesi", "SIMGESI"}, std::pair{"Adı", "ADI"}}) {
        auto* edit = new ui::DbLineEdit;
        edit->setObjectName(QLatin1String(name));
        edit->bind(source, QLatin1String(name));
        form->addRow(QString::fromUtf8(caption), edit);
    }
    auto* daily = new ui::DbCheckBox(QStringLiteral("Günlük Kur Giriş Uyarısı Aktif"));
    daily->setObjectName(QStringLiteral("GUNLUKKURGIRISUYARISI"));
    daily->bind(source, QStringLiteral("GUNLUKKURGIRISUYARISI"));
    form->addRow(QString(), daily);
    left->addLayout(form);

    auto* now = new QGroupBox(QStringLiteral("Şu An Geçerli Kurlar ; "));
    now->setObjectName(QStringLiteral("GroupBox_kurlar"));
    auto* rates = new QFormLayout(now);
    const QString own = accounts::ownCurrencySymbol();
    auto rateRow = [&](const QString& caption, const char* name) {
        auto* value = new QLabel;
        value->setObjectName(QLatin1String(name));
        value->setFont(bold);
        value->setMinimumWidth(110);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* row = new QHBoxLayout;
        row->addWidget(value);
        row->addWidget(new QLabel(own));
        row->addStretch();
        rates->addRow(caption, row);
        return value;
    };
    buying_ = rateRow(QStringLiteral("Alış Kuru  "), "LabelALIS");
    selling_ = rateRow(QStringLiteral("Satış Kuru  "), "LabelSATIS");
    left->addWidget(now);
    left->addStretch();
    middle->addLayout(left, 1);

    auto* buttons = new QVBoxLayout;
    addCommand(
        buttons, "ToolButtonYENIHAREKET", QStringLiteral("&Yeni Kur Girişi"), [this] { ToolButtonYENIHAREKETClick(); },
        rateForm_ || ui::isShown(accounts::d_kur_F_ekrani));
    addClosingCommands(buttons);
    middle->addLayout(buttons);
    main->addLayout(middle, 1);
    addFooter(main);

    connect(source, &db::DataSource::scrolled, this, [this] { showRatesNow(); });
    connect(source, &db::DataSource::stateChanged, this, [this] {
        if (isVisible() && data_.dvz_brm().state() == db::DataSetState::Insert)
            control(QStringLiteral("SIMGESI"))->setFocus();
    });
    timer_ = new QTimer(this);
    timer_->setInterval(5000);
    connect(timer_, &QTimer::timeout, this, &Td_brm_F::showRatesNow);
    resize(620, 380);
}

void Td_brm_F::showRatesNow()
{
    db::Table& currencies = data_.dvz_brm();
    core::ExchangeRates rates;
    try {
        if (currencies.isActive() && !currencies.isEmpty() && currencies.state() != db::DataSetState::Insert)
            rates = accounts::ratesAt(currencies.fieldByName("SIMGESI").asString());
    } catch (const std::exception& e) {
        ui::reportError(e);
    }
    buying_->setText(accounts::rateText(rates.buying));
    selling_->setText(accounts::rateText(rates.selling));
}

void Td_brm_F::showEvent(QShowEvent* event)
{
    accounts::CurrencyScreen::showEvent(event);
    if (prepared_)
        return;
    prepared_ = true;
    showRatesNow();
    showStampsAsSet();
    control(QStringLiteral("GUNLUKKURGIRISUYARISI"))->setFocus();
    timer_->start();
}

void Td_brm_F::changeEvent(QEvent* event)
{
    accounts::CurrencyScreen::changeEvent(event);
    // Opened by the daily-rate prompt: the new rate is entered at once.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && dailyRatePrompt_
        && !ui::isShown(accounts::d_kur_F_ekrani))
        QTimer::singleShot(0, this, [this] { runCommand([this] { ToolButtonYENIHAREKETClick(); }); });
}

void Td_brm_F::ToolButtonYENIHAREKETClick()
{
    if (refusedWhileEditing())
        return;
    if (data_.dvz_brm().isEmpty()) {
        ui::messages().information(QStringLiteral("Bilgi"),
                                   QStringLiteral("Hiç Döviz Kaydınız Yok! Lütfen Önce Döviz Kaydınızı Yapınız."));
        return;
    }
    // When the rate form opened this card, the card goes back to it with the new rate asked for.
    newRateAsked_ = ui::isShown(accounts::d_kur_F_ekrani);
    // The rate form takes the daily-rate prompt over, once.
    const bool prompt = std::exchange(dailyRatePrompt_, false);
    accounts::openOrGoBack(*this, accounts::d_kur_F_ekrani, [this, prompt] {
        if (rateForm_)
            rateForm_(prompt);
    });
}
