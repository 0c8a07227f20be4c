/*
 * Writes a document's figures into its account movement. The key is looked up by SQL, the table is
 * moved to that row or a new one is begun, the fields are filled while two flags silence the rate
 * and amount rules, and the row is posted.
 */
#include "accounts/document_movement.h"

#include "accounts/account_flags.h"
#include "accounts/movement_post.h"
#include "db/query.h"
#include "db/table.h"
#include "platform/app_state.h"

namespace accounts {

std::optional<qint64> documentMovementKey(const db::Table& movements, double documentNo, double accountNo,
                                          const QString& origin, bool direction)
{
    // The unary plus keeps SQLite from using an index for the CARINO term, and COALESCE makes an
    // empty TUTAR_TUR count as false. If several rows match, the lowest key wins, so repeated
    // writes reach the same row.
    db::Query q(
        movements.database(),
        QStringLiteral("SELECT AUTO_CHAREKETNO FROM c_hrkt WHERE FATURAYSA_AUTO_FATNO = ? AND +CARINO = ? "
                       "AND ISLENDIGI_YER = ? AND COALESCE(TUTAR_TUR, 0) = ? ORDER BY AUTO_CHAREKETNO LIMIT 1"));
    q.addBindValue(documentNo);
    q.addBindValue(accountNo);
    q.addBindValue(origin);
    q.addBindValue(direction ? 1 : 0);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return q.field(0).asInteger();
}

void writeDocumentMovement(db::Table& m, const DocumentMovement& movement, const std::function<void(db::Table&)>& more)
{
    using platform::FlagGuard;
    db::WritePermit mayWrite(m, {db::Write::Insert, db::Write::Edit});
    // Both guards last to the end of the function and so cover the post; without them, writing a
    // rate below could recompute an amount.
    FlagGuard quietCounterValue(karsilik_hesabini_durdur);
    FlagGuard quietRates(kur_aramasini_durdur);
    const auto key =
        documentMovementKey(m, movement.documentNo, movement.accountNo, movement.origin, movement.direction);
    // A key found by the query is edited only if the table can also be positioned on it; otherwise
    // a new row is begun.
    if (key && m.locate(QStringLiteral("AUTO_CHAREKETNO"), {*key}))
        m.edit();
    else
        m.insert();
    m.fieldByName("FATURAYSA_AUTO_FATNO").setAsFloat(movement.documentNo);
    m.fieldByName("ISLENDIGI_YER").setAsString(movement.origin);
    m.fieldByName("DOVIZ_SIMGE").setAsString(movement.currency);
    m.fieldByName("DVZ_ALIS").setAsFloat(movement.buyingRate);
    m.fieldByName("DVZ_SATIS").setAsFloat(movement.sellingRate);
    m.fieldByName("DOVIZLI_ISLEM").setAsBoolean(movement.currencyPriced);
    // ISLEM and HESAP are written as opposites: a foreign account gets false and true.
    m.fieldByName("ISLEM").setAsBoolean(!movement.foreignAccount);
    m.fieldByName("HESAP").setAsBoolean(movement.foreignAccount);
    m.fieldByName("TUTAR_TUR").setAsBoolean(movement.direction);
    m.fieldByName("ISL_TRH").setValue(movement.date);
    m.fieldByName("ISL_SAAT").setValue(movement.time);
    m.fieldByName("ISL_TUR").setAsString(movement.kind);
    m.fieldByName("EVRAKNO").setAsString(movement.documentNumber);
    m.fieldByName("OZELKODU").setAsString(movement.specialCode);
    // Runs before the amounts are written, so whatever it puts into DOVIZ_TUTAR or KPB_TUTAR is
    // replaced by the document's figures.
    if (more)
        more(m);
    m.fieldByName("DOVIZ_TUTAR").setAsFloat(movement.currency.isEmpty() ? 0.0 : movement.foreignAmount);
    m.fieldByName("KPB_TUTAR").setAsFloat(movement.ownAmount);
    postMovement(m, CounterValue::AsWritten);
}

} // namespace accounts
