#pragma once

// The rate window of a movement ("Bu Harekete Ait Döviz Kuru"): the buying and selling rate of the
// current movement of a data source (DVZ_ALIS, DVZ_SATIS) followed by the own-currency symbol,
// "Kaydet (F2)" / "İptal Et (F3)", "Kur &Aktar" with the rates valid at the movement's moment or
// now, "&Yeni Kur Girişi" (the currency card), "Bilgi.." and "Çıkış" (Esc). A typed rate reaches its
// field when the window closes. The stock and the account movement screens each show one.

#include <QDate>
#include <QTime>
#include <functional>

#include "core/helpers/movement_rate_refusal.h"
#include "ui/screen.h"

class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;

namespace core {
class TData;
}
namespace db {
class DataSource;
}
namespace ui {
class DbCurrencyEdit;
class Navigator;
} // namespace ui

namespace core {

class MovementRateWindow : public ui::Screen {
    Q_OBJECT

public:
    struct Setup {
        const char* formName = ""; // the object name (stored-layout group)
        const char* source = "";   // the movements' data source
        // Writes the rates of the movement's currency valid at a moment into the movement.
        std::function<void(const QDate&, const QTime&)> takeRatesAt;
        // The same at the movement's own date and time.
        std::function<void()> takeRatesOfMovement;
        // The main menu's currency card; empty leaves "&Yeni Kur Girişi" disabled.
        std::function<void()> currencyCard;
    };

    MovementRateWindow(TData& data, Setup plan, QWidget* parent = nullptr);
    ~MovementRateWindow() override;

    ui::DbCurrencyEdit* buyingEdit() const { return buying_; }
    ui::DbCurrencyEdit* sellingEdit() const { return selling_; }
    QMenu* transferMenu() const { return menu_; }
    QPushButton* button(const QString& objectName) const;

    // "İşlem Anındaki Kuru Aktar" and "Şu An Geçerli Kuru Aktar".
    void takeRatesOfMovement();
    void takeRatesOfNow();

private:
    void build();

    TData& data_;
    Setup setup_;
    ui::DbCurrencyEdit* buying_ = nullptr;
    ui::DbCurrencyEdit* selling_ = nullptr;
    ui::Navigator* navigator_ = nullptr;
    QMenu* menu_ = nullptr;
};

// What the two rate windows (this one and the document's RateScreen) build alike: the bold heading
// "Bu Harekete Ait Döviz Kuru"; the menu of "Kur &Aktar" ("İşlem Anındaki Kuru Aktar",
// "Şu An Geçerli Kuru Aktar", each run with its error reported); the note of "Bilgi.."; the
// navigator "Kaydet (F2)" / "İptal Et (F3)" on the rates' row, which never adds or deletes one.
QLabel* newRateHeading();
QMenu* newRateTransferMenu(QWidget* owner, std::function<void()> ofMoment, std::function<void()> ofNow);
void showRateNote();
ui::Navigator* newRateNavigator(db::DataSource* rates, QWidget* screen);

// A movement screen's refused rate button: the refusal's message, then the screen's first page and
// the focus on what is missing: the currency box (when it is shown and enabled), the date or the time.
void showRateRefusal(RateRefusal refusal, QTabWidget* pages, QWidget* symbolBox, QWidget* date, QWidget* time);

} // namespace core
