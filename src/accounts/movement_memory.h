#pragma once

// Values of the account movement being edited, remembered when its edit begins (cleared by an
// insert) and used until its post or delete: the rate check keeps the stored rates, the after
// events undo the old currency's count and recompute the old balance.

#include <QDate>
#include <QString>
#include <QVariant>

namespace accounts {

struct RememberedMovement {
    QString symbol;        // DOVIZ_SIMGE as stored
    double buying = 0.0;   // DVZ_ALIS as stored
    double selling = 0.0;  // DVZ_SATIS as stored
    QString balanceSymbol; // H_PARABIRIMI as stored
    QString direction;     // display text of TUTAR_TUR
    QString kind;          // ISL_TUR
    QVariant date;         // ISL_TRH
    QVariant time;         // ISL_SAAT
    QVariant amount;       // H_TUTAR
    // Of a row being deleted.
    double account = 0.0; // CARINO
};

// The process-wide remembered values.
RememberedMovement& rememberedMovement();

} // namespace accounts
