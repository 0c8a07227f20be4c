/*
 * Turns actions on the movement screen into field writes on the current row of `c_hrkt`. The
 * typing, entry-mode and currency handlers share one path: test the edit right, read the text or
 * the row, put the row into edit if needed, then write the other amount from the row's rates. The
 * right test has to come first, because ensureEditing opens the edit under the program's own
 * permit. Starting a movement and taking a picked document change the row as well, while the
 * remaining functions just answer questions for the screen. Nothing here posts the row.
 */
#include "accounts/movement_entry.h"

#include "accounts/account_flags.h"
#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/helpers/movement_rate_refusal.h"
#include "core/helpers/rate_arithmetic.h"
#include "core/rights/rights.h"
#include "core/settings/state_words.h"
#include "db/errors.h"
#include "db/field_format.h"
#include "db/table.h"
#include "ui/messages.h"

namespace accounts {

namespace {

using platform::appState;

// A typed amount: nothing, a number not finished yet (a lone sign or separator), or a number.
struct Typed {
    // Empty and Unfinished are kept apart because callers treat them differently: an empty text
    // sets the other amount to 0, an unfinished one leaves it alone.
    enum Kind { Empty, Unfinished, Number };
    Kind kind = Empty;
    double value = 0.0;
};

Typed readTyped(const QString& text)
{
    // Blanks alone count as empty; any other text that does not parse is taken as still being
    // typed.
    if (text.trimmed().isEmpty())
        return {};
    if (const std::optional<double> number = db::format::parseNumber(text))
        return {Typed::Number, *number};
    return {Typed::Unfinished, 0.0};
}

// Puts the row into edit when it is browsing, as the program's own step.
void ensureEditing(db::Table& t)
{
    if (t.isEditing())
        return;
    // The permit is a local object, so it covers the edit call and ends with this function.
    const db::WritePermit program(t, db::Write::Edit);
    t.edit();
}

bool knownSymbol(const db::Table& t)
{
    return isKnownCurrency(t.fieldByName("DOVIZ_SIMGE").asString());
}

void setAmount(db::Table& t, const char* name, double value)
{
    ensureEditing(t);
    t.fieldByName(name).setAsFloat(value);
}

} // namespace

// Being in edit is not enough to pass: without a program permit the right is tested again on every
// call, so it also holds for a row already opened.
void requireMovementEditRight(const db::Table& c_hrkt)
{
    if (c_hrkt.state() == db::DataSetState::Insert || c_hrkt.permits(db::Write::Edit))
        return;
    requireRight(QStringLiteral("CH_D"));
}

// Typing 320 at a selling rate of 32 gives a foreign amount of 10.
void ownAmountTyped(core::TData& data, const QString& text)
{
    db::Table& t = data.c_hrkt();
    requireMovementEditRight(t);
    const Typed typed = readTyped(text);
    if (typed.kind == Typed::Unfinished)
        return;
    const bool derivable = typed.kind == Typed::Number && knownSymbol(t);
    setAmount(t, "DOVIZ_TUTAR",
              derivable ? core::guvenli_bolme(0.0, t.fieldByName("DVZ_SATIS").asFloat(), typed.value) : 0.0);
}

// Uses the buying rate where ownAmountTyped uses the selling rate, so the two do not undo each
// other: 10 at a buying rate of 30 gives 300, but 300 typed back at a selling rate of 32 gives
// 9.375.
void foreignAmountTyped(core::TData& data, const QString& text)
{
    db::Table& t = data.c_hrkt();
    requireMovementEditRight(t);
    const Typed typed = readTyped(text);
    if (typed.kind == Typed::Unfinished)
        return;
    const bool derivable = typed.kind == Typed::Number && knownSymbol(t);
    setAmount(t, "KPB_TUTAR",
              derivable ? core::carpim_hesapla(t.fieldByName("DVZ_ALIS").asFloat(), 0.0, typed.value) : 0.0);
}

void entryModeClicked(core::TData& data)
{
    db::Table& t = data.c_hrkt();
    requireMovementEditRight(t);
    const db::Field& foreign = t.fieldByName("DOVIZ_TUTAR");
    const bool priced = !foreign.isNull() && knownSymbol(t);
    const double buying = t.fieldByName("DVZ_ALIS").asFloat();
    const double selling = t.fieldByName("DVZ_SATIS").asFloat();
    // ISLEM false is the "Dvz" mode. With 10 foreign at rates 30 and 32 it gives 300, and "Kpb"
    // gives 320. Without a price "Dvz" writes 0, while "Kpb" keeps the amount already there.
    if (!t.fieldByName("ISLEM").asBoolean())
        setAmount(t, "KPB_TUTAR", priced ? core::carpim_hesapla(buying, selling, foreign.asFloat()) : 0.0);
    else if (priced)
        setAmount(t, "KPB_TUTAR", core::carpim_hesapla_2(buying, selling, foreign.asFloat()));
}

// The order matters: the symbol is written first so that the rules fill in the rates, these are
// then zeroed if they cannot apply, and the amount is worked out last from what the row now holds.
void currencySymbolChosen(core::TData& data, const QString& symbol, const QString& foreignText)
{
    db::Table& t = data.c_hrkt();
    requireMovementEditRight(t);
    ensureEditing(t);
    // The movement rules take the rates of the moment (or the stored ones back) as the symbol
    // changes; a symbol that is no currency gets 0 and 0.
    if (t.fieldByName("DOVIZ_SIMGE").asString() != symbol)
        t.fieldByName("DOVIZ_SIMGE").setAsString(symbol);
    // A rate belongs to a moment, so a row lacking its date or time gets zero rates even for a
    // known currency, and its amount then comes out as 0.
    if (!isKnownCurrency(symbol) || t.fieldByName("ISL_TRH").isNull() || t.fieldByName("ISL_SAAT").isNull()) {
        t.fieldByName("DVZ_ALIS").setAsFloat(0.0);
        t.fieldByName("DVZ_SATIS").setAsFloat(0.0);
    }
    const Typed typed = readTyped(foreignText);
    const bool priced = typed.kind == Typed::Number && isKnownCurrency(symbol);
    if (typed.kind != Typed::Unfinished)
        t.fieldByName("KPB_TUTAR")
            .setAsFloat(priced ? core::carpim_hesapla(t.fieldByName("DVZ_ALIS").asFloat(), 0.0, typed.value) : 0.0);
}

void foreignDealingUnticked(core::TData& data)
{
    db::Table& t = data.c_hrkt();
    // Unlike the amount handlers this does not open an edit; a row that is just being browsed
    // stays as it is.
    if (!t.isEditing())
        return;
    t.fieldByName("ISLEM").setAsBoolean(true);
    t.fieldByName("HESAP").setAsBoolean(false);
}

std::optional<RateRefusal> rateWindowRefusal(const db::Table& c_hrkt)
{
    return core::rateWindowRefusal(c_hrkt, QStringLiteral("DOVIZ_SIMGE"), &isKnownCurrency);
}

QStringList movementKinds()
{
    return {QStringLiteral("Nakit"),  QStringLiteral("Çek"),     QStringLiteral("Senet"), QStringLiteral("Kredi Kartı"),
            QStringLiteral("Banka"),  QStringLiteral("Dekont"),  QStringLiteral("Slip"),  QStringLiteral("Taksit"),
            QStringLiteral("Fatura"), QStringLiteral("Taahhüt"), QStringLiteral("Maaş"),  QStringLiteral("Evrak"),
            QStringLiteral("Mahsup")};
}

QString receiptCaption(bool debit)
{
    return debit ? QStringLiteral("Tediye &Yazdır") : QStringLiteral("Makbuz &Yazdır");
}

// Only ASCII letters are raised, so "Çek" matches as "ÇEK", but "çek" becomes "çEK" and gives an
// empty word.
QString documentWord(const QString& kind)
{
    const QString word = core::upperAsciiOnly(kind);
    return word == QStringLiteral("ÇEK") || word == QStringLiteral("SENET") ? word : QString();
}

KindButtons kindButtons(bool debit, const QString& kind)
{
    const QString word = core::upperAsciiOnly(kind);
    KindButtons buttons;
    // A cheque or bond offers the picker on debit rows alone, whereas an instalment offers it in
    // both directions.
    if (debit && !documentWord(kind).isEmpty()) {
        buttons.pickShown = true;
    } else if (word == QStringLiteral("TAKSIT")) {
        buttons.pickShown = true;
        buttons.instalment = true;
    }
    // The card kind goes through the same conversion as the input because its "ı" is not raised; a
    // literal in full capitals would not match.
    buttons.bankPanel = word == QStringLiteral("BANKA") || word == core::upperAsciiOnly(QStringLiteral("Kredi Kartı"));
    return buttons;
}

// Every None is returned before the movement row is touched, so a refused request leaves an edit
// in progress intact.
StartedMovement startRequestedMovement(core::TData& data, MovementRequest request)
{
    db::Table& accounts = data.cari();
    db::Table& movements = data.c_hrkt();
    if (!accounts.isActive() || accounts.isEmpty() || accounts.fieldByName("AUTO_CARINO").asFloat() <= 0
        || !core::hasRight(QStringLiteral("CH_E")))
        return StartedMovement::None;
    StartedMovement started = StartedMovement::None;
    bool debit = true;
    switch (request) {
    case MovementRequest::Collection:
        started = StartedMovement::Collection;
        debit = false;
        break;
    case MovementRequest::Payment: started = StartedMovement::Payment; break;
    case MovementRequest::NewMovement: started = StartedMovement::NewMovement; break;
    case MovementRequest::None:
        if (!movements.isEmpty())
            return StartedMovement::None;
        started = StartedMovement::FirstMovement;
        break;
    }
    // An open edit is dropped with its unsaved changes before the insert, while a row already
    // being inserted is kept and used for the request.
    if (movements.state() == db::DataSetState::Edit)
        movements.cancel();
    if (movements.state() != db::DataSetState::Insert)
        movements.insert();
    // Just these two requests fix the direction; the others keep what the new row already has.
    if (started == StartedMovement::Collection || started == StartedMovement::Payment)
        movements.fieldByName("TUTAR_TUR").setAsBoolean(debit);
    return started;
}

// Cutting starts at 17 characters: a title of 16 prints whole with its dash, 17 in all, and one of
// 17 becomes 15 + 3 = 18.
QString passedOnDescription(const QString& note, const QString& title, const QString& name, const QString& kind)
{
    const bool longTitle = title.size() >= 17;
    return note + QStringLiteral("\\\\")
        + (longTitle ? title.left(15) + QStringLiteral("..-") : title + QLatin1Char('-')) + name
        + QStringLiteral(" tarafından verilen ") + kind;
}

// No edit right is asked here. The picked document's values overwrite those of the row, including
// any description typed before.
void takePickedDocument(core::TData& data, db::DataSet& picked)
{
    db::Table& t = data.c_hrkt();
    ensureEditing(t);
    t.fieldByName("KPB_TUTAR").setValue(picked.fieldByName("KPB_TUTAR").value());
    t.fieldByName("VADE_TRH").setValue(picked.fieldByName("VADE_TRH").value());
    t.fieldByName("OZELKODU").setAsString(picked.fieldByName("OZELKODU").asString());
    t.fieldByName("EVRAKNO").setAsString(picked.fieldByName("EVRAKNO").asString());
    t.fieldByName("TUTAR_TUR").setAsBoolean(true);
    t.fieldByName("ACIKLAMA")
        .setAsString(passedOnDescription(
            picked.fieldByName("ACIKLAMA").asString(), picked.fieldByName("CARITICUNVANI").asString(),
            picked.fieldByName("CARIADISOYADI").asString(), picked.fieldByName("ISL_TUR").asString()));
}

} // namespace accounts
