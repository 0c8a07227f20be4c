#pragma once

// The rate window ("Bu Harekete Ait Döviz Kuru") of a row being edited: the buying and selling rates
// stored on it, each followed by the own-currency symbol, with the company's rate choice deciding
// which of them is shown; "Kur &Aktar" takes the rates of the row's currency valid at the row's own
// moment or now; "&Yeni Kur Girişi" opens the currency card; the note of the rates; "Çıkış" (Esc).
// F2 and F3 post and cancel the row; the window never adds or deletes one. A typed rate reaches its
// field when the window closes.
//
// Its users: the invoice's and the production's header (Tf_kur_F, Tu_kur_F) and the stock and
// account movements (Ts_hkur_F, Tc_hkur_F); each says in a Setup what differs.

#include <functional>
#include <optional>
#include <vector>

#include <QDateTime>
#include <QString>

#include "core/helpers/movement_rate_refusal.h"
#include "core/helpers/rate_of_the_moment.h"
#include "ui/screen.h"

class QMenu;
class QPushButton;
class QTabWidget;

namespace db {
class DataSource;
}
namespace ui {
class DbCurrencyEdit;
}

namespace core {

class TData;

class RateScreen : public ui::Screen {
    Q_OBJECT
public:
    // The buttons of the window's button row, in the order they stand.
    enum class Button { NewRate, Transfer, Note, Close };

    struct Setup {
        QString objectName; // the object name (stored-layout group)
        QString sourceName; // the data source of the row whose rates are shown
        QString buyingField = QStringLiteral("DVZ_ALIS");
        QString sellingField = QStringLiteral("DVZ_SATIS");
        QString ownSymbol; // shown after each rate
        // "ALIS" shows the buying rate only, "SATIS" the selling rate only; anything else (or no
        // choice at all) both. Asked each time the window is shown.
        std::function<QString()> rateChoice;
        // Writes the rates of the row's currency valid at `moment` into the row; no moment stands
        // for the row's own date and time.
        std::function<void(std::optional<QDateTime> moment)> takeRates;
        // The main menu's currency card; empty leaves "&Yeni Kur Girişi" disabled.
        std::function<void()> currencyCard;
        // The note's button: "Bilgi.." or "?" (whose hint then says "Bilgi..").
        QString noteCaption = QStringLiteral("Bilgi..");
        // The button row; "Çıkış" sits at the navigator's right when the row leaves it out.
        std::vector<Button> buttons{Button::Transfer, Button::NewRate, Button::Note};
    };

    RateScreen(TData& data, Setup setup, QWidget* parent = nullptr);
    ~RateScreen() override;

    ui::DbCurrencyEdit* buyingEdit() const { return buying_; }
    ui::DbCurrencyEdit* sellingEdit() const { return selling_; }
    QMenu* transferMenu() const { return menu_; }
    QPushButton* button(const QString& objectName) const;

    // "İşlem Anındaki Kuru Aktar" (the row's moment) and "Şu An Geçerli Kuru Aktar" (now).
    void takeRates(bool ofItsMoment);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();

    TData& data_;
    Setup setup_;
    ui::DbCurrencyEdit* buying_ = nullptr;
    ui::DbCurrencyEdit* selling_ = nullptr;
    std::vector<QWidget*> buyingRow_;
    std::vector<QWidget*> sellingRow_;
    QMenu* menu_ = nullptr;
};

// The rates of a document's header (an invoice, a production): the header's currency, date and
// time fields and where the rates of a currency at a moment come from.
struct HeaderRates {
    QString sourceName;
    QString buyingField;
    QString sellingField;
    QString dateField;
    QString timeField;
    QString symbolField;
    std::function<ExchangeRates(const QString& symbol, const QDateTime& moment)> ratesAt;
};
// What a document's rate window takes: the rates at the header's date and time (or at the moment
// given) written on the header, which is put into edit first when it is browsed.
std::function<void(std::optional<QDateTime>)> headerRateTaker(TData& data, HeaderRates header);

// A movement screen's refused rate button: the refusal's message, then the screen's first page and
// the focus on what is missing: the currency box (when it is shown and enabled), the date or the time.
void showRateRefusal(RateRefusal refusal, QTabWidget* pages, QWidget* symbolBox, QWidget* date, QWidget* time);

} // namespace core
