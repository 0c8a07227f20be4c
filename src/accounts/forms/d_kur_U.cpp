/*
 * Edits the exchange rates of the current currency on two pages, one record at a time or all in an
 * editable grid, both bound to the same data source. The constructor builds the widgets; the first
 * show prepares the form and may insert a new rate, and a later insert can come from the first
 * activation or from the currency card. Whoever inserts, the source's state change brings the
 * record page forward, so the inserting methods don't touch the widgets themselves.
 */
#include "accounts/forms/d_kur_U.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "accounts/account_flags.h"
#include "accounts/currency_display.h"
#include "accounts/forms/form_parts.h"
#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/rights/rights.h"
#include "db/data_source.h"
#include "db/table.h"
#include "ui/alt_letters.h"
#include "ui/db_grid.h"
#include "ui/db_image.h"
#include "ui/db_line_edit.h"
#include "ui/errors.h"
#include "ui/heading.h"
#include "ui/messages.h"

namespace {

using platform::appState;

} // namespace

// The base class is built first and takes two of the hooks; the third is moved out afterwards,
// which works because each move empties a different member. start_ serves the first show,
// dailyRatePrompt_ the first activation.
Td_kur_F::Td_kur_F(core::TData& data, Hooks hooks, QWidget* parent, Start start)
    : accounts::CurrencyScreen(
        data,
        {.formName = QStringLiteral("d_kur_F"),
         .shownName = accounts::d_kur_F_ekrani,
         .sourceName = QStringLiteral("dvz_dty_S"),
         .unsavedText = QStringLiteral("Döviz Kurundaki İşleminizi Tamamladıysanız,Önce İşleminizi Kaydedin.")},
        {.rateReport = std::move(hooks.rateReport), .finder = std::move(hooks.finder)}, parent),
      currencyCard_(std::move(hooks.currencyCard)), start_(start), dailyRatePrompt_(start == Start::DailyRatePrompt)
{
    build();
}

Td_kur_F::~Td_kur_F() = default;

void Td_kur_F::build()
{
    db::DataSource* source = this->source();
    // The currency's name and symbol come from the currency table, while the edits below write to
    // the rate table through source.
    db::DataSource* currencies = &data_.source(QStringLiteral("dvz_brm_S"));
    auto* main = new QVBoxLayout(this);
    QLabel* title = ui::newHeading(QStringLiteral("DÖVİZ KURU KAYDI"), QStringLiteral("Label_baslik"));
    const QFont bold = title->font();
    main->addWidget(title);

    auto* middle = new QHBoxLayout;
    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("PageControl1"));
    auto* record = new QWidget;
    auto* form = new QFormLayout(record);
    auto* currency = new QHBoxLayout;
    for (const char* name : {"ADI", "SIMGESI"}) {
        auto* label = new ui::DbLabel;
        label->setObjectName(QStringLiteral("doviz_") + QLatin1String(name));
        label->bind(currencies, QLatin1String(name));
        label->setFont(bold);
        currency->addWidget(label);
    }
    currency->addStretch();
    form->addRow(QStringLiteral("Döviz"), currency);
    auto* date = new ui::DbDateEdit;
    date->setObjectName(QStringLiteral("TARIH"));
    date->bind(source, QStringLiteral("TARIH"));
    form->addRow(QStringLiteral("Tarih  "), date);
    auto* time = new ui::DbTimeEdit;
    time->setObjectName(QStringLiteral("SAAT"));
    time->bind(source, QStringLiteral("SAAT"));
    form->addRow(QStringLiteral("Saat  "), time);
    // Read once while building and shown as plain text beside both rates.
    const QString own = accounts::ownCurrencySymbol();
    for (const auto& [caption, name] : {std::pair{"Alış Kuru  ", "ALISKURU"}, std::pair{"Satış Kuru  ", "SATISKURU"}}) {
        auto* rate = new ui::DbCurrencyEdit;
        rate->setObjectName(QLatin1String(name));
        rate->bind(source, QLatin1String(name));
        auto* row = new QHBoxLayout;
        row->addWidget(rate);
        row->addWidget(new QLabel(own));
        form->addRow(QString::fromUtf8(caption), row);
    }
    auto* remark = new ui::DbLineEdit;
    remark->setObjectName(QStringLiteral("ACIKLAMA"));
    remark->bind(source, QStringLiteral("ACIKLAMA"));
    form->addRow(QStringLiteral("Açıklama  "), remark);
    pages_->addTab(record, QStringLiteral("Kur &Kaydı"));

    grid_ = new ui::DbGrid;
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setDataSource(source);
    grid_->setColumns({{QStringLiteral("TARIH"), QStringLiteral("Tarih"), 90, true, Qt::AlignCenter},
                       {QStringLiteral("SAAT"), QStringLiteral("Saat"), 80, true, Qt::AlignCenter},
                       {QStringLiteral("ALISKURU"), QStringLiteral("Alış Kuru"), 100},
                       {QStringLiteral("SATISKURU"), QStringLiteral("Satış Kuru"), 100},
                       {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), 220}});
    grid_->setEditable(true);
    pages_->addTab(grid_, QStringLiteral("&Tüm Kurları"));
    ui::assignAltLetters(*pages_);
    middle->addWidget(pages_, 1);

    auto* buttons = new QVBoxLayout;
    addCommand(
        buttons, "Button_bilgi", QStringLiteral("Bilgi.."),
        [] {
            ui::messages().information(
                QStringLiteral("Bilgi"),
                QStringLiteral("Bir Döviz Kur Kaydının Silinmesi veya Sonradan Düzenlenmesi,\rO Kur "
                               "Kaydı Referans Alınarak İşlem Görmüş Hareketleri Etkilemez!"));
        },
        true);
    // The last argument covers the two cases openCurrencyCard() can serve: the card is already
    // shown, or there is a hook to open it. It is worked out once, here, and not again when the
    // card closes later.
    addCommand(
        buttons, "ToolButtonDOVIZKARTI", QStringLiteral("&Döviz Kartı"), [this] { openCurrencyCard(); },
        currencyCard_ || ui::isShown(accounts::d_brm_F_ekrani));
    addClosingCommands(buttons);
    middle->addLayout(buttons);
    main->addLayout(middle, 1);
    addFooter(main);

    // Reacts to every insert, whatever started it. A new record begun from the page of all rates
    // would otherwise leave the user in the grid, so the record page is selected first and the
    // buying rate then takes the focus. The visibility test keeps a hidden form from moving pages
    // and focus.
    connect(source, &db::DataSource::stateChanged, this, [this] {
        if (isVisible() && data_.dvz_dty().state() == db::DataSetState::Insert) {
            pages_->setCurrentIndex(RecordPage);
            control(QStringLiteral("ALISKURU"))->setFocus();
        }
    });
    resize(700, 420);
}

void Td_kur_F::showEvent(QShowEvent* event)
{
    accounts::CurrencyScreen::showEvent(event);
    // A form can get several show events, and a repeated one must not insert another rate or
    // change the page the user is on.
    if (prepared_)
        return;
    prepared_ = true;
    showStampsAsSet();
    pages_->setCurrentIndex(RecordPage);
    // An insert that fails is reported here, as an exception must not travel out through Qt's
    // event handling.
    ui::runReported([this] { startNewRateIfAsked(); });
}

void Td_kur_F::startNewRateIfAsked()
{
    db::Table& currencies = data_.dvz_brm();
    db::Table& rates = data_.dvz_dty();
    // A rate belongs to a currency, so one must be current and not itself in the middle of an
    // edit, and the user needs the right DH_E. When one of these fails the form opens without a
    // new rate.
    if (!currencies.isActive() || currencies.isEmpty() || currencies.isEditing()
        || !core::hasRight(QStringLiteral("DH_E")))
        return;
    const double key = currencies.fieldByName("AUTO_DVZ_BRMNO").asFloat();
    // With Start::AsNeeded only a currency without rates gets a new one; the other two starts
    // insert even when rates exist.
    if (start_ != Start::AsNeeded || !accounts::currencyHasRates(key))
        rates.insert();
    start_ = Start::AsNeeded;
}

void Td_kur_F::changeEvent(QEvent* event)
{
    accounts::CurrencyScreen::changeEvent(event);
    // Qt sends this event on losing the activation too, so the window must also be the active one.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    // Opened for the daily-rate prompt.
    if (std::exchange(dailyRatePrompt_, false))
        startNewRateSoon();
}

void Td_kur_F::startNewRateSoon()
{
    // Passing this as the context drops the call if the form is destroyed first. The state is
    // tested when the timer fires, not when it is set: a rate already begun by then, for instance
    // at the show, is left as it is.
    QTimer::singleShot(0, this, [this] {
        ui::runReported([this] {
            if (!data_.dvz_dty().isEditing() && core::hasRight(QStringLiteral("DH_E")))
                data_.dvz_dty().insert();
        });
    });
}

void Td_kur_F::openCurrencyCard()
{
    // Comes before both ways out, since each of them leaves the rate form.
    if (refusedWhileEditing())
        return;
    // Opened from the card: back to it. Otherwise the card, which may come back asking for a new rate.
    if (ui::isShown(accounts::d_brm_F_ekrani))
        reject();
    else if (currencyCard_ && currencyCard_())
        startNewRateSoon();
}
