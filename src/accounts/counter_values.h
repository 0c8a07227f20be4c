#pragma once

// The two amounts of an account movement: the own amount KPB_TUTAR and the foreign amount
// DOVIZ_TUTAR at the movement's own rates, and the rates the movement takes when its currency,
// date or time changes.

#include <QDate>
#include <QTime>

namespace db {
class Table;
}

namespace accounts {

// Derives the other amount of the current movement, rounded at the decimals of its currency: entered in the own currency
// (ISLEM true) the foreign amount is KPB_TUTAR / DVZ_SATIS, else the own amount is
// DOVIZ_TUTAR x DVZ_ALIS; an unknown currency, an empty amount or a zero selling rate give 0.
// A browsing row is put into edit first (as a program edit).
void ch_karsilik_tutarini_hesapla(db::Table& c_hrkt);

// Fills the rates of the current movement: a changed currency takes the rates valid at the
// movement's date and time, its stored currency keeps its stored rates, an unknown currency or a
// missing date or time gives 0 and 0; then derives the counter-value. Silenced by
// kur_aramasini_durdur.
void ch_bu_harekete_ait_dovizkuru_ILE_islem_ani_gecerli_dovizkuru_kontrolu(db::Table& c_hrkt);

// The reaction of DVZ_ALIS (buying = true) or DVZ_SATIS to a change: an emptied rate becomes 0;
// on the open movement screen a rate typed for the stored currency is remembered as its rate;
// then the counter-value unless karsilik_hesabini_durdur is set.
void rateChanged(db::Table& c_hrkt, bool buying);

// "Kur &Aktar" of the rate window: the current movement (put into edit when browsing) takes the
// rates of its currency valid at `date` and `time` (0 and 0 when none); the rate reactions then
// derive the counter-value.
void takeMovementRatesAt(db::Table& c_hrkt, const QDate& date, const QTime& time);
// The same at the movement's own date and time.
void takeMovementRatesOfItsMoment(db::Table& c_hrkt);

} // namespace accounts
