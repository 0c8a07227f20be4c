#pragma once

// The rate form of a document being edited (an invoice, a production): the buying and selling
// rates stored on its header (the header buffer's data source while the document is open), with
// the company's rate choice deciding which of them is shown; "Kur &Aktar" takes the currency's
// rates of the document's moment or of now; "&Yeni Kur Girişi" opens the currency card. F2 and F3
// post and cancel the header (which saves or drops the document in the buffers).

#include <functional>

#include <QDateTime>
#include <QString>

#include "core/helpers/rate_of_the_moment.h"
#include "ui/screen.h"

class QMenu;

namespace core {

class TData;

class RateScreen : public ui::Screen {
    Q_OBJECT
public:
    // The header's source and fields, and what the subsystem knows.
    struct Setup {
        QString objectName;
        QString sourceName;
        QString buyingField;
        QString sellingField;
        QString dateField;
        QString timeField;
        QString symbolField;
        QString ownSymbol;                   // shown after each rate
        std::function<QString()> rateChoice; // "ALIS", "SATIS" or anything for both
        std::function<ExchangeRates(const QString& symbol, const QDateTime& moment)> ratesAt;
    };

    RateScreen(TData& data, Setup setup, std::function<void()> currencyCard, QWidget* parent = nullptr);

    QWidget* buyingBox() const { return buying_; }
    QWidget* sellingBox() const { return selling_; }
    QMenu* transferMenu() const { return menu_; }

    // "İşlem Anındaki Kuru Aktar" (the document's moment) and "Şu An Geçerli Kuru Aktar" (now).
    void takeRates(bool documentMoment);

protected:
    void showEvent(QShowEvent* event) override;

private:
    TData& data_;
    Setup setup_;
    std::function<void()> currencyCard_;
    QWidget* buying_ = nullptr;
    QWidget* selling_ = nullptr;
    QMenu* menu_ = nullptr;
};

} // namespace core
