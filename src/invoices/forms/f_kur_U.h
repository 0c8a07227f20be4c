#pragma once

// The rate form Tf_kur_F of the invoice being edited (core/forms/rate_screen.h): the buying and
// selling rates stored on the header (fatura_S, the header buffer while an invoice is open), with
// the company's rate choice deciding which of them is shown; "Kur &Aktar" takes the currency's
// rates of the invoice's moment (FAT_TAR, FAT_SAAT) or of now; "&Yeni Kur Girişi" opens the currency
// card. F2 and F3 post and cancel the header (which saves or drops the invoice in the buffers).

#include "core/forms/rate_screen.h"

namespace invoices {

class Tf_kur_F : public core::RateScreen {
    Q_OBJECT
public:
    Tf_kur_F(core::TData& data, std::function<void()> currencyCard, QWidget* parent = nullptr);
};

} // namespace invoices
