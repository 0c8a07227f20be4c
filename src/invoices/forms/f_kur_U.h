#pragma once

// The rate form Tf_kur_F of the invoice being edited: the buying and selling rates stored on the
// header (fatura_S, the header buffer while an invoice is open), with the company's rate choice
// deciding which of them is shown; "Kur &Aktar" takes the currency's rates of the invoice's moment
// or of now; "&Yeni Kur Girişi" opens the currency card. F2 and F3 post and cancel the header (which
// saves or drops the invoice in the buffers).

#include <functional>

#include "ui/screen.h"

class QLabel;
class QMenu;
class QPushButton;

namespace core {
class TData;
}

namespace invoices {

class Tf_kur_F : public ui::Screen {
    Q_OBJECT
public:
    Tf_kur_F(core::TData& data, std::function<void()> currencyCard, QWidget* parent = nullptr);

    QWidget* buyingBox() const { return buying_; }
    QWidget* sellingBox() const { return selling_; }
    QMenu* transferMenu() const { return menu_; }

    // "İşlem Anındaki Kuru Aktar" (the invoice's moment) and "Şu An Geçerli Kuru Aktar" (now).
    void takeRates(bool invoiceMoment);

protected:
    void showEvent(QShowEvent* event) override;

private:
    core::TData& data_;
    std::function<void()> currencyCard_;
    QWidget* buying_ = nullptr;
    QWidget* selling_ = nullptr;
    QMenu* menu_ = nullptr;
};

} // namespace invoices
