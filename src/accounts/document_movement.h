#pragma once

// The movement a document (an invoice, a production's labour) keeps in its account (c_hrkt): found
// again by the document's number, the account, the origin and the direction, edited when found and
// inserted otherwise, with the program's permit of the write (db::WritePermit) and the account
// rules' counter-value and rate look-ups held back: the document gives its own rates and both its
// amounts, the figures it states in each currency, so that the movement carries the document's
// figures whichever rates it keeps.

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace db {
class Table;
}

namespace accounts {

struct DocumentMovement {
    double documentNo = 0;       // FATURAYSA_AUTO_FATNO
    double accountNo = 0;        // the account the movement stands in (CARINO)
    QString origin;              // ISLENDIGI_YER
    bool direction = false;      // TUTAR_TUR
    bool foreignAccount = false; // held in the currency: HESAP set, ISLEM cleared, DOVIZ_TUTAR written
    QString currency;            // DOVIZ_SIMGE
    double buyingRate = 0;       // DVZ_ALIS
    double sellingRate = 0;      // DVZ_SATIS
    bool currencyPriced = false; // DOVIZLI_ISLEM
    QVariant date;               // ISL_TRH
    QVariant time;               // ISL_SAAT
    QString kind;                // ISL_TUR
    QString documentNumber;      // EVRAKNO
    QString specialCode;         // OZELKODU
    double foreignAmount = 0;    // DOVIZ_TUTAR: the document's figure in its currency (0 without one)
    double ownAmount = 0;        // KPB_TUTAR: its figure in the own currency
};

// The first movement of the document in the account with that origin and direction.
std::optional<qint64> documentMovementKey(const db::Table& movements, double documentNo, double accountNo,
                                          const QString& origin, bool direction);

// Writes the movement into `movements` (the c_hrkt view) and posts it; `more` sets the document
// kind's other fields before the post.
void writeDocumentMovement(db::Table& movements, const DocumentMovement& movement,
                           const std::function<void(db::Table&)>& more = {});

} // namespace accounts
