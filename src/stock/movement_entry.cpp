/*
 * Turns the user's actions on the movement form into field writes on the current s_hrkt row. The
 * price rules are plain functions of their arguments, and an empty result from them means that the
 * field stays as it is. The functions taking the data module read the row, ask such a rule, put
 * the row into edit only when there is something to write, and then set the fields. Those writes
 * start the change handlers of the movement rules, which bring the amounts up to date. Where
 * typing needs the edit right, it is tested before the row is touched.
 */
#include "stock/movement_entry.h"

#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/helpers/movement_rate_refusal.h"
#include "core/helpers/money_rounding.h"
#include "core/helpers/rate_arithmetic.h"
#include "core/helpers/rate_of_the_moment.h"
#include "db/errors.h"
#include "db/field_format.h"
#include "db/table.h"
#include "stock/permissions.h"
#include "stock/stock_state.h"
#include "ui/messages.h"

namespace stock {

namespace {

// Keeps a blank price apart from a price of 0: ownAfterRadio converts the 0 but treats the blank
// as no price.
std::optional<double> optionalFloat(const db::Field& f)
{
    return f.isNull() ? std::nullopt : std::optional<double>(f.asFloat());
}

// Puts the row into edit when it is browsing; the program's own request passes the edit-right test
// of the movement rules.
void ensureEditing(db::Table& t)
{
    if (t.isEditing())
        return;
    // The permit covers just this edit() call and ends with the function. Without it the
    // beforeEdit rule would ask for the user's edit right; its guard for rows written by documents
    // still runs.
    const db::WritePermit program(t, db::Write::Edit);
    t.edit();
}

bool knownSymbol(const db::Table& t)
{
    return accounts::isKnownCurrency(t.fieldByName("DVZ_SIMGESI").asString());
}

void setRates(db::Table& t, const core::ExchangeRates& rates)
{
    // Each of the two writes runs the rate handler, which normally recomputes the counter-value.
    // After the first one the row still pairs the new buying rate with the old selling rate; the
    // second one settles it.
    ensureEditing(t);
    t.fieldByName("DVZ_ALIS").setAsFloat(rates.buying);
    t.fieldByName("DVZ_SATIS").setAsFloat(rates.selling);
}

} // namespace

TypedPrice readTypedPrice(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    // Whatever the parser rejects counts as unfinished, so a half-typed "-" does not overwrite the
    // other price.
    if (const std::optional<double> number = db::format::parseNumber(text))
        return {TypedPrice::Number, *number};
    return {TypedPrice::Unfinished, 0.0};
}

std::optional<double> foreignFromTypedOwn(const TypedPrice& typed, bool knownCurrency, double dvzSatis)
{
    if (typed.kind == TypedPrice::Unfinished)
        return std::nullopt;
    // With a selling rate of 32.5, a typed 65 gives 2. An empty edit or an unknown currency falls
    // through to 0, which clears the other side.
    if (typed.kind == TypedPrice::Number && knownCurrency)
        return core::roundedPrice(core::guvenli_bolme(0.0, dvzSatis, typed.value));
    return 0.0;
}

std::optional<double> ownFromTypedForeign(const TypedPrice& typed, bool knownCurrency, double dvzAlis)
{
    if (typed.kind == TypedPrice::Unfinished)
        return std::nullopt;
    // Uses the buying rate, so the two directions do not mirror each other: with buying 32 and
    // selling 32.5, own 65 gives foreign 2, but typing foreign 2 gives own 64.
    if (typed.kind == TypedPrice::Number && knownCurrency)
        return core::roundedPrice(core::carpim_hesapla(dvzAlis, 0.0, typed.value));
    return 0.0;
}

std::optional<double> ownAfterRadio(bool ownPriceEntered, std::optional<double> dvzFiyati, bool knownCurrency,
                                    double dvzAlis, double dvzSatis)
{
    const bool priced = dvzFiyati.has_value() && knownCurrency;
    // With a foreign price of 2, buying 32 and selling 32.5, this branch gives 64 and the one
    // below 65. Without a usable foreign price this branch resets the own price to 0, while the
    // one below keeps it, because there the own price is what the user entered.
    if (!ownPriceEntered)
        return priced ? core::roundedPrice(core::carpim_hesapla(dvzAlis, dvzSatis, *dvzFiyati)) : 0.0;
    if (priced)
        return core::roundedPrice(core::carpim_hesapla_2(dvzAlis, dvzSatis, *dvzFiyati));
    return std::nullopt;
}

void requireMovementEditRight(const db::Table& s_hrkt)
{
    // A row that is already in edit is not exempt: the right is tested again with each key typed,
    // unless a program permit is in force.
    if (s_hrkt.state() == db::DataSetState::Insert || s_hrkt.permits(db::Write::Edit)
        || stockRight(StockRight::EditMovement))
        return;
    ui::messages().show({QStringLiteral("YETKİNİZ YOK!"),
                         QStringLiteral("Stok Hareket Düzenleme İşlemi İçin Yetkilendirilmemişsiniz."),
                         ui::Icon::Warning, ui::Buttons::Ok});
    // Leaves by an exception, so the callers' writes after the test are not reached.
    db::abort();
}

void ownPriceTyped(core::TData& data, const QString& text)
{
    db::Table& t = data.s_hrkt();
    requireMovementEditRight(t);
    const std::optional<double> foreign =
        foreignFromTypedOwn(readTypedPrice(text), knownSymbol(t), t.fieldByName("DVZ_SATIS").asFloat());
    // Returning before ensureEditing keeps a browsing row out of edit while the number is
    // unfinished.
    if (!foreign)
        return;
    ensureEditing(t);
    t.fieldByName("DVZ_FIYATI").setAsFloat(*foreign);
}

void foreignPriceTyped(core::TData& data, const QString& text)
{
    db::Table& t = data.s_hrkt();
    requireMovementEditRight(t);
    const std::optional<double> own =
        ownFromTypedForeign(readTypedPrice(text), knownSymbol(t), t.fieldByName("DVZ_ALIS").asFloat());
    if (!own)
        return;
    ensureEditing(t);
    t.fieldByName("KPB_FIYATI").setAsFloat(*own);
}

void priceRadioClicked(core::TData& data)
{
    db::Table& t = data.s_hrkt();
    const std::optional<double> own =
        ownAfterRadio(t.fieldByName("ISLEM").asBoolean(), optionalFloat(t.fieldByName("DVZ_FIYATI")), knownSymbol(t),
                      t.fieldByName("DVZ_ALIS").asFloat(), t.fieldByName("DVZ_SATIS").asFloat());
    if (!own)
        return;
    ensureEditing(t);
    t.fieldByName("KPB_FIYATI").setAsFloat(*own);
}

void foreignDealingUnticked(core::TData& data)
{
    db::Table& t = data.s_hrkt();
    // Only a row already being changed is reset; unticking alone does not start an edit. Both
    // fields then say own currency: ISLEM for the price entered, HESAP for the currency the amount
    // is held in.
    if (!t.isEditing())
        return;
    t.fieldByName("ISLEM").setAsBoolean(true);
    t.fieldByName("HESAP").setAsBoolean(false);
}

bool cardPriceOffered(const QString& cardField, bool out)
{
    // KPB_ALIS and DOVIZ_ALIS belong to entries; any other name is taken as a sale price and
    // belongs to exits.
    return cardField.endsWith(QLatin1String("_ALIS")) ? !out : out;
}

void pickCardPrice(core::TData& data, const QString& cardField)
{
    const double price = data.stok().fieldByName(cardField).asFloat();
    db::Table& t = data.s_hrkt();
    ensureEditing(t);
    const bool known = knownSymbol(t);
    if (cardField.startsWith(QLatin1String("KPB_"))) {
        t.fieldByName("KPB_FIYATI").setAsFloat(price);
        // The result can be dereferenced at once, since the rule returns nullopt only for an
        // unfinished number and the kind here is Number. The same holds in the other branch.
        t.fieldByName("DVZ_FIYATI")
            .setAsFloat(*foreignFromTypedOwn({TypedPrice::Number, price}, known, t.fieldByName("DVZ_SATIS").asFloat()));
    } else {
        t.fieldByName("DVZ_FIYATI").setAsFloat(price);
        t.fieldByName("KPB_FIYATI")
            .setAsFloat(*ownFromTypedForeign({TypedPrice::Number, price}, known, t.fieldByName("DVZ_ALIS").asFloat()));
    }
}

std::optional<RateRefusal> rateWindowRefusal(const db::Table& s_hrkt)
{
    return core::rateWindowRefusal(s_hrkt, QStringLiteral("DVZ_SIMGESI"), &accounts::isKnownCurrency);
}

void takeRatesAt(core::TData& data, const QDate& date, const QTime& time)
{
    db::Table& t = data.s_hrkt();
    core::ExchangeRates rates;
    {
        // The guard spans the lookup alone. The row is opened after it, so a lookup that throws
        // has not put the row into edit.
        const platform::FlagGuard quiet(kur_gosterimini_durdur);
        rates = core::rateOfTheMoment(t.database().handle(), t.fieldByName("DVZ_SIMGESI").asString(), date, time);
    }
    setRates(t, rates);
}

void takeRatesOfMovement(core::TData& data)
{
    const db::Table& t = data.s_hrkt();
    takeRatesAt(data, t.fieldByName("ISL_TRH").asDate(), t.fieldByName("ISL_SAAT").asTime());
}

QString accountLinkText(const QString& title, const QString& name, const QString& surname)
{
    // Title T, name A and surname B give "T( A B )". The blanks and brackets stay even when parts
    // are empty.
    return title + QStringLiteral("( ") + name + QLatin1Char(' ') + surname + QStringLiteral(" )");
}

void linkAccount(core::TData& data, qint64 accountNo, const QString& text)
{
    db::Table& t = data.s_hrkt();
    ensureEditing(t);
    t.fieldByName("CARI_NO").setAsFloat(static_cast<double>(accountNo));
    t.fieldByName("CARI_ADI_SOYADI").setAsString(text);
}

QStringList movementKinds()
{
    return {QStringLiteral("Nakit"),  QStringLiteral("Çek"),     QStringLiteral("Senet"), QStringLiteral("Kredi Kartı"),
            QStringLiteral("Dekont"), QStringLiteral("Virman"),  QStringLiteral("Slip"),  QStringLiteral("Taksit"),
            QStringLiteral("Fatura"), QStringLiteral("Taahhüt"), QStringLiteral("Maaş"),  QStringLiteral("Evrak"),
            QStringLiteral("Mahsup")};
}

QString captionLabel(const QString& caption, const QString& fallback)
{
    return (caption.isEmpty() ? fallback : caption) + QStringLiteral("  ");
}

bool insertsAtShow(bool cardCurrent, bool cardHasMovements, bool requested, bool mayAdd)
{
    // A card without movements starts a new one even unasked; a card with movements does so only
    // on request. Without a current card or the add right neither happens.
    return cardCurrent && mayAdd && (!cardHasMovements || requested);
}

} // namespace stock
