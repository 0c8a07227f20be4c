/*
 * Compares a record in edit with the values remembered from before and, when they differ, builds
 * old and new texts for the record-changed question. Cards go through one shared memory: it must
 * be filled when the edit begins, and the check at post reads it. Movements bring their own memory
 * from the caller, and their comparison and texts are built here field by field. Both checks
 * return without asking when their form is not showing or the record is not in edit.
 */
#include "stock/record_changed.h"

#include "core/record_guard/general_information.h"
#include "core/record_guard/record_guard.h"
#include "core/record_guard/record_guard_state.h"
#include "db/field_format.h"
#include "db/table.h"
#include "accounts/store.h"
#include "stock/movement_memory.h"
#include "stock/rule_context.h"
#include "stock/stock_state.h"

namespace stock {

namespace {

// CINSI first (the first line), then the second line's fields in the order they are listed.
core::GeneralInformationMemory& cardMemory()
{
    // The static makes this one memory for all cards, so the remembering and the later check meet
    // in the same object.
    static core::GeneralInformationMemory memory{"CINSI", "BIRIMI", "TURU", "STOKKODU", "GRUBU", "OZKOD1", "OZKOD2"};
    return memory;
}

QString directionText(bool out)
{
    return out ? QStringLiteral("Çıkış") : QStringLiteral("Giriş");
}

// The price in the currency the movement is held in, and the direction.
QString movementLine(const QString& heldIn, double foreignPrice, double ownPrice, const QString& own,
                     const QString& direction)
{
    // With own currency TL, a movement held in USD at 12 gives "12 USD Giriş"; one held in TL
    // takes the own price instead.
    const QString price = heldIn != own ? db::format::formatGeneral(foreignPrice) + QStringLiteral(" ") + heldIn
                                        : db::format::formatGeneral(ownPrice) + QStringLiteral(" ") + own;
    return price + QStringLiteral(" ") + direction;
}

} // namespace

void rememberCardGeneralInformation(const db::Table& card)
{
    cardMemory().remember(card);
}

void cardRecordChangedCheck(db::Table& card)
{
    if (!ruleContext().cardForm || card.state() != db::DataSetState::Edit)
        return;
    const std::optional<core::RecordChangeTexts> texts = cardMemory().changes(core::kStokKey, card);
    if (!texts)
        return;
    core::kayit_degisikligini_sor(*texts);
}

void movementRecordChangedCheck(db::Table& t, const MovementEditMemory& memory)
{
    if (!ruleContext().movementForm || t.state() != db::DataSetState::Edit)
        return;
    // Turned into words because the memory holds the direction as text, and the same words go into
    // the line shown.
    const QString direction = directionText(t.fieldByName("TUTAR_TUR").asBoolean());
    const db::Field& amount = t.fieldByName("H_TUTARI");
    const db::Field& quantity = t.fieldByName("MIKTAR");
    const QDate date = t.fieldByName("ISL_TRH").asDate();
    const QTime time = t.fieldByName("ISL_SAAT").asTime();
    const QString kind = t.fieldByName("ISL_TUR").asString();
    const QString heldIn = t.fieldByName("H_PARASIMGE").asString();
    // Compared as displayed, so a difference the field's format hides is no change: with two
    // decimals shown, 5.001 and 5.004 are equal.
    const bool sameQuantity = quantity.displayText() == quantity.displayTextOf(memory.miktar);
    if (direction == memory.tutarTurText && kind == memory.islTur && date == memory.islTrh && time == memory.islSaat
        && amount.displayText() == amount.displayTextOf(memory.hTutari) && heldIn == memory.hParasimge && sameQuantity)
        return;
    const QString own = accounts::ownCurrencySymbol();
    // Old line before new, as in every appendChange below. Direction and currency already show in
    // these lines, so they get no entry of their own.
    core::RecordChangeTexts texts{
        core::kStokHareketKey,
        movementLine(memory.hParasimge, memory.dvzFiyati, memory.kpbFiyati, own, memory.tutarTurText),
        movementLine(heldIn, t.fieldByName("DVZ_FIYATI").asFloat(), t.fieldByName("KPB_FIYATI").asFloat(), own,
                     direction),
        {},
        {}};
    if (kind != memory.islTur)
        core::appendChange(texts, memory.islTur, kind);
    if (date != memory.islTrh)
        core::appendChange(texts, db::format::dateText(memory.islTrh), db::format::dateText(date));
    if (time != memory.islSaat)
        core::appendChange(texts, db::format::timeText(memory.islSaat), db::format::timeText(time));
    if (!sameQuantity)
        core::appendChange(texts, QStringLiteral("(Miktarı: %1)").arg(db::format::formatGeneral(memory.miktar)),
                           QStringLiteral("(Miktarı: %1)").arg(db::format::formatGeneral(quantity.asFloat())));
    // Nothing is checked after this call, so stopping the post is left to the call itself.
    core::kayit_degisikligini_sor(texts);
}

} // namespace stock
