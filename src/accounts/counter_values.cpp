/*
 * Keeps a movement's two amounts in line with its rates. A look-up fills DVZ_ALIS and DVZ_SATIS,
 * either from the rate table or from one remembered movement shared by the whole program, and the
 * amount not entered is then derived from the other. Writing a rate field runs rateChanged, which
 * derives as well, so the flag karsilik_hesabini_durdur holds that back while a pair of rates is
 * being written.
 */
#include "accounts/counter_values.h"

#include "accounts/account_flags.h"
#include "accounts/movement_memory.h"
#include "accounts/rule_context.h"
#include "accounts/store.h"
#include "core/helpers/money_rounding.h"
#include "core/helpers/rate_arithmetic.h"
#include "core/helpers/rate_of_the_moment.h"
#include "db/table.h"

namespace accounts {

RememberedMovement& rememberedMovement()
{
    // Created on the first call and handed out by reference, so a rate stored by rateChanged is
    // what the next look-up reads.
    static RememberedMovement remembered;
    return remembered;
}

void ch_karsilik_tutarini_hesapla(db::Table& t)
{
    if (!t.isEditing()) {
        db::WritePermit program(t, db::Write::Edit);
        t.edit();
    }
    const bool known = isKnownCurrency(t.fieldByName("DOVIZ_SIMGE").asString());
    const double buying = t.fieldByName("DVZ_ALIS").asFloat();
    const double selling = t.fieldByName("DVZ_SATIS").asFloat();
    if (t.fieldByName("ISLEM").asBoolean()) {
        db::Field& own = t.fieldByName("KPB_TUTAR");
        // A zero selling rate is caught before the division and gives 0; the product in the other
        // branch needs no such test.
        const bool derivable = !own.isNull() && known && selling != 0.0;
        t.fieldByName("DOVIZ_TUTAR")
            .setAsFloat(derivable ? core::roundedMoney(core::guvenli_bolme(buying, selling, own.asFloat()),
                                                       moneyDecimals().foreign)
                                  : 0.0);
    } else {
        db::Field& foreign = t.fieldByName("DOVIZ_TUTAR");
        const bool derivable = !foreign.isNull() && known;
        t.fieldByName("KPB_TUTAR")
            .setAsFloat(derivable ? core::roundedMoney(core::carpim_hesapla(buying, selling, foreign.asFloat()),
                                                       moneyDecimals().own)
                                  : 0.0);
    }
}

void ch_bu_harekete_ait_dovizkuru_ILE_islem_ani_gecerli_dovizkuru_kontrolu(db::Table& t)
{
    // Returns before touching rates or amounts, so a caller that sets this flag keeps the figures
    // it wrote itself.
    if (platform::appState().flag(kur_aramasini_durdur))
        return;
    const QString symbol = t.fieldByName("DOVIZ_SIMGE").asString();
    db::Field& date = t.fieldByName("ISL_TRH");
    db::Field& time = t.fieldByName("ISL_SAAT");
    double buying = 0.0;
    double selling = 0.0;
    if (isKnownCurrency(symbol) && !date.isNull() && !time.isNull()) {
        const RememberedMovement& remembered = rememberedMovement();
        // The symbol alone decides: with the remembered currency, a new date or time still takes
        // the remembered rates and the rate table is not asked.
        if (symbol != remembered.symbol) {
            const core::ExchangeRates rates =
                core::rateOfTheMoment(companyDatabase().handle(), symbol, date.asDate(), time.asTime());
            buying = rates.buying;
            selling = rates.selling;
        } else {
            buying = remembered.buying;
            selling = remembered.selling;
        }
    }
    {
        // The counter-value is derived once, after both rates are in.
        platform::FlagGuard quiet(karsilik_hesabini_durdur);
        t.fieldByName("DVZ_ALIS").setAsFloat(buying);
        t.fieldByName("DVZ_SATIS").setAsFloat(selling);
    }
    // Called directly because the guard above kept both rate reactions from deriving.
    ch_karsilik_tutarini_hesapla(t);
}

void rateChanged(db::Table& t, bool buying)
{
    db::Field& rate = t.fieldByName(buying ? "DVZ_ALIS" : "DVZ_SATIS");
    if (rate.isNull()) {
        rate.setAsFloat(0.0); // runs this reaction again with the 0
        return;
    }
    // A rate is remembered only while the movement form is open, the row is in edit and its
    // currency is the remembered one; a rate for another currency must not overwrite the stored
    // pair.
    RememberedMovement& remembered = rememberedMovement();
    if (ruleContext().movementForm && t.isEditing()
        && t.fieldByName("DOVIZ_SIMGE").asString() == remembered.symbol)
        (buying ? remembered.buying : remembered.selling) = rate.asFloat();
    if (!platform::appState().flag(karsilik_hesabini_durdur))
        ch_karsilik_tutarini_hesapla(t);
}

void takeMovementRatesAt(db::Table& c_hrkt, const QDate& date, const QTime& time)
{
    const QString symbol = c_hrkt.fieldByName("DOVIZ_SIMGE").asString();
    // Asks the rate table even for the remembered currency, unlike the check above that would
    // reuse the stored rates.
    const core::ExchangeRates rates = core::rateOfTheMoment(companyDatabase().handle(), symbol, date, time);
    if (!c_hrkt.isEditing())
        c_hrkt.edit();
    // No flag is set here, so each write may derive the amount: the first still sees the old
    // selling rate, and the second leaves the final figure.
    c_hrkt.fieldByName("DVZ_ALIS").setAsFloat(rates.buying);
    c_hrkt.fieldByName("DVZ_SATIS").setAsFloat(rates.selling);
}

void takeMovementRatesOfItsMoment(db::Table& c_hrkt)
{
    takeMovementRatesAt(c_hrkt, c_hrkt.fieldByName("ISL_TRH").asDate(), c_hrkt.fieldByName("ISL_SAAT").asTime());
}

} // namespace accounts
