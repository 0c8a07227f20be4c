#pragma once

// The rate picker Tu_kur_F of the production being edited (core/forms/rate_screen.h): the buying
// and selling rates stored on the header (uretim_S, the header buffer while a production is open),
// with the company's rate choice deciding which of them is shown; "Kur &Aktar" takes the currency's
// rates of the production's moment (UR_TARIHI, UR_SAATI) or of now; "&Yeni Kur Girişi" opens the
// currency card. F2 and F3 post and cancel the header (which saves or drops the production in the
// buffers). A changed rate makes the production rules reprice the rows and the labour.

#include "core/forms/rate_screen.h"

namespace production {

class Tu_kur_F : public core::RateScreen {
    Q_OBJECT
public:
    Tu_kur_F(core::TData& data, std::function<void()> currencyCard, QWidget* parent = nullptr);
};

} // namespace production
