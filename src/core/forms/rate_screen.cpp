/*
 * Builds the window for the two exchange rates stored on a row, and supplies helpers for the
 * screens that open it. build() lays out everything from `setup_`: edits bound to the row's data
 * source, the transfer menu, the chosen buttons and a navigator that posts or cancels. A menu
 * choice runs through takeRates() to the callback in the Setup, which writes the rates;
 * headerRateTaker() makes such a callback for a document header. Which rate is visible is decided
 * anew in showEvent().
 */
#include "core/forms/rate_screen.h"

#include <utility>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "db/table.h"
#include "ui/db_line_edit.h"
#include "ui/db_navigation.h"
#include "ui/errors.h"
#include "ui/messages.h"
#include "ui/navigator.h"
#include "ui/pending_value.h"

namespace core {

namespace {

QLabel* newRateHeading()
{
    auto* heading = new QLabel(QStringLiteral("Bu Harekete Ait Döviz Kuru"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    return heading;
}

// `owner` is also the context object of both actions, so neither callback can run after it is
// destroyed. That matters because the callbacks passed by build() capture the screen.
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

// "Kaydet (F2)" / "İptal Et (F3)" on the rates' row; F4 and Ctrl+F3 are refused.
ui::Navigator* newRateNavigator(db::DataSource* rates, QWidget* screen)
{
    auto* navigator = new ui::Navigator;
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    using B = ui::Navigator::Button;
    navigator->setVisibleButtons({B::Post, B::Cancel});
    navigator->setCaption(B::Post, QStringLiteral("Kaydet (F2)"));
    navigator->setCaption(B::Cancel, QStringLiteral("İptal Et (F3)"));
    ui::bindNavigator(*navigator, rates);
    // Leaving these two out of the visible buttons only hides them; they are barred separately
    // because bindKeys() gives the screen keys as well.
    navigator->setAllowed(B::Insert, false);
    navigator->setAllowed(B::Delete, false);
    navigator->bindKeys(screen);
    return navigator;
}

} // namespace

RateScreen::RateScreen(TData& data, Setup setup, QWidget* parent)
    : ui::Screen(parent), data_(data), setup_(std::move(setup))
{
    // The parameter has been moved from by now, so only `setup_` may be read from here on.
    setObjectName(setup_.objectName);
    build();
}

RateScreen::~RateScreen() = default;

void RateScreen::build()
{
    db::DataSource* row = &data_.source(setup_.sourceName);
    auto* main = new QVBoxLayout(this);
    main->addWidget(newRateHeading());

    auto* rates = new QGridLayout;
    // Makes one rate's line and returns its edit. `parts` receives the label, the edit and the
    // symbol, so that showEvent() can hide the line as a whole. The field name doubles as the
    // edit's object name.
    auto rateRow = [&](int at, const QString& field, const QString& caption, std::vector<QWidget*>& parts) {
        auto* label = new QLabel(caption);
        auto* edit = new ui::DbCurrencyEdit;
        edit->setObjectName(field);
        edit->bind(row, field);
        label->setBuddy(edit);
        auto* own = new QLabel(setup_.ownSymbol);
        rates->addWidget(label, at, 0);
        rates->addWidget(edit, at, 1);
        rates->addWidget(own, at, 2);
        parts = {label, edit, own};
        return edit;
    };
    buying_ = rateRow(0, setup_.buyingField, QStringLiteral("Alış Kuru"), buyingRow_);
    selling_ = rateRow(1, setup_.sellingField, QStringLiteral("Satış Kuru"), sellingRow_);
    rates->setColumnStretch(1, 1);
    main->addLayout(rates);

    menu_ = newRateTransferMenu(this, [this] { takeRates(true); }, [this] { takeRates(false); });

    auto* buttons = new QHBoxLayout;
    // Only makes the button; the caller places it in a layout, which then gives it its parent.
    auto add = [&](const char* name, const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->setAutoDefault(false);
        return b;
    };
    // Made before the loop because its place is not known yet. With the default buttons
    // `closeInRow` stays false and it goes to the right of the navigator; a Setup listing
    // Button::Close puts it in the button row instead.
    auto* close = add("Button_cikis", QStringLiteral("Çıkış"), QStringLiteral("Formu Kapat..      (Esc)"));
    connect(close, &QPushButton::clicked, this, [this] { this->close(); });
    bool closeInRow = false;
    for (Button which : setup_.buttons) {
        switch (which) {
        case Button::NewRate: {
            auto* b = add("Button_yeni_kur", QStringLiteral("&Yeni Kur Girişi"),
                          QStringLiteral("Yeni Kur Girişi Yap..   (Alt+ Y)"));
            // Calling an empty std::function throws, so without a currency card the button cannot
            // be pressed.
            b->setEnabled(bool(setup_.currencyCard));
            connect(b, &QPushButton::clicked, this, [this] { ui::runReported([this] { setup_.currencyCard(); }); });
            buttons->addWidget(b);
            break;
        }
        case Button::Transfer: {
            auto* b = add("Button_kur_aktar", QStringLiteral("Kur &Aktar"),
                          QStringLiteral("Kur Aktarımı Yap..       (Alt+ A)"));
            // The menu opens at the button's top right corner: for a button 90 wide standing at
            // (300, 200) on the screen, that is (390, 200).
            connect(b, &QPushButton::clicked, this, [this, b] { menu_->popup(b->mapToGlobal(QPoint(b->width(), 0))); });
            buttons->addWidget(b);
            break;
        }
        case Button::Note: {
            auto* b = add("Button_bilgi", setup_.noteCaption, QStringLiteral("Bilgi.."));
            connect(b, &QPushButton::clicked, this, [] { showRateNote(); });
            buttons->addWidget(b);
            break;
        }
        case Button::Close:
            buttons->addWidget(close);
            closeInRow = true;
            break;
        }
    }
    main->addLayout(buttons);

    ui::Navigator* navigator = newRateNavigator(row, this);
    if (closeInRow) {
        main->addWidget(navigator);
        return;
    }
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(navigator);
    bottom->addStretch();
    bottom->addWidget(close);
    main->addLayout(bottom);
}

QPushButton* RateScreen::button(const QString& objectName) const
{
    // Null when the Setup left the button out, for example "Button_yeni_kur" without
    // Button::NewRate. "Button_cikis" is found in either layout.
    return findChild<QPushButton*>(objectName);
}

void RateScreen::showEvent(QShowEvent* event)
{
    // The comparison is exact, so "alis" in lower case shows both rates. Each part is set visible
    // or hidden on every showing, which brings back a line hidden by an earlier choice.
    const QString choice = setup_.rateChoice ? setup_.rateChoice() : QString();
    for (QWidget* part : buyingRow_)
        part->setVisible(choice != QLatin1String("SATIS"));
    for (QWidget* part : sellingRow_)
        part->setVisible(choice != QLatin1String("ALIS"));
    ui::Screen::showEvent(event);
}

void RateScreen::takeRates(bool ofItsMoment)
{
    // A typed rate still waiting to reach its field is written first; otherwise it could land
    // later and overwrite the rates just taken.
    ui::commitPendingValues();
    // `setup_.takeRates` is called without a test, so a Setup must supply it whenever the transfer
    // menu can be used.
    if (ofItsMoment)
        setup_.takeRates(std::nullopt);
    else
        setup_.takeRates(QDateTime::currentDateTime());
}

std::function<void(std::optional<QDateTime>)> headerRateTaker(TData& data, HeaderRates fields)
{
    // `data` is captured by reference and must outlive the returned function, while `fields` is
    // owned by it. The header is resolved at each call, not once here.
    return [&data, fields = std::move(fields)](std::optional<QDateTime> moment) {
        auto* header = qobject_cast<db::Table*>(data.source(fields.sourceName).dataSet());
        if (!header)
            return;
        // Without a moment the header's own fields are joined: its date with a time of 14:30 asks
        // for the rates at 14:30 on that day.
        if (!moment)
            moment = QDateTime(header->fieldByName(fields.dateField).asDate(),
                               header->fieldByName(fields.timeField).asTime());
        // The rates are fetched before the header is touched, so an exception from `ratesAt`
        // leaves it out of edit.
        const ExchangeRates rates = fields.ratesAt(header->fieldByName(fields.symbolField).asString(), *moment);
        // A header already being edited keeps its state and its other changes. The row is not
        // posted here; that stays with the user or the caller.
        if (!header->isEditing())
            header->edit();
        header->fieldByName(fields.buyingField).setAsFloat(rates.buying);
        header->fieldByName(fields.sellingField).setAsFloat(rates.selling);
    };
}

void showRateRefusal(RateRefusal refusal, QTabWidget* pages, QWidget* symbolBox, QWidget* date, QWidget* time)
{
    tellRateRefusal(refusal);
    // The page must be current before the focus is set: a widget on a hidden tab page is not
    // visible, and the test of the currency box below would fail.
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
