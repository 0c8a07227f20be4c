#pragma once

// The rate picker Tu_kur_F of the production being edited: the buying and selling rates stored on
// the header (uretim_S, the header buffer while a production is open), with the company's rate
// choice deciding which of them is shown; "Kur &Aktar" takes the currency's rates of the
// production's moment or of now; "&Yeni Kur Girişi" opens the currency card. F2 and F3 post and
// cancel the header (which saves or drops the production in the buffers). A changed rate makes the
// production rules reprice the rows and the labour.

#include <functional>

#include "ui/screen.h"

class QLabel;
class QMenu;
class QPushButton;

namespace core {
class TData;
}

namespace production {

class Tu_kur_F : public ui::Screen {
    Q_OBJECT
public:
    Tu_kur_F(core::TData& data, std::function<void()> currencyCard, QWidget* parent = nullptr);

    QWidget* buyingBox() const { return buying_; }
    QWidget* sellingBox() const { return selling_; }
    QMenu* transferMenu() const { return menu_; }

    // "İşlem Anındaki Kuru Aktar" (the production's moment) and "Şu An Geçerli Kuru Aktar" (now).
    void takeRates(bool productionMoment);

protected:
    void showEvent(QShowEvent* event) override;

private:
    core::TData& data_;
    std::function<void()> currencyCard_;
    QWidget* buying_ = nullptr;
    QWidget* selling_ = nullptr;
    QMenu* menu_ = nullptr;
};

} // namespace production
