/*
 * Decides before a post whether an edited card or movement still matches what was remembered of
 * it, and raises the question with old and new texts when it does not. The card's memory is kept
 * here and filled when its edit begins, while the movement is compared with values remembered
 * elsewhere. Both checks return at once unless their form is marked in the rule context and the
 * table is in Edit state, so inserts pass without a question.
 */
#include "accounts/record_changed.h"

#include "accounts/account_flags.h"
#include "accounts/movement_memory.h"
#include "accounts/rule_context.h"
#include "core/record_guard/general_information.h"
#include "core/record_guard/record_guard.h"
#include "core/record_guard/record_guard_state.h"
#include "db/field_format.h"
#include "db/table.h"

namespace accounts {

namespace {

// TICARIUNVANI first (the summary), then the listed fields in the order they are shown.
core::GeneralInformationMemory& cardMemory()
{
    static core::GeneralInformationMemory memory{"TICARIUNVANI", "ADI",          "SOYADI", "GRUBU",
                                                 "CARIKODU",     "VERGIDAIRESI", "VERGINO"};
    return memory;
}

// Amount (general number form), balance currency and direction word.
QString summary(const QVariant& amount, const QString& symbol, const QString& direction)
{
    // A missing amount leaves the number empty instead of showing 0, so the text then starts with
    // the blank before the symbol.
    const QString number =
        amount.isValid() && !amount.isNull() ? db::format::formatGeneral(amount.toDouble()) : QString();
    return number + QStringLiteral(" ") + symbol + QStringLiteral(" ") + direction;
}

} // namespace

void rememberAccountGeneralInformation(const db::Table& card)
{
    cardMemory().remember(card);
}

void accountRecordChangedCheck(db::Table& card)
{
    if (!ruleContext().cardForm || card.state() != db::DataSetState::Edit)
        return;
    const std::optional<core::RecordChangeTexts> texts = cardMemory().changes(core::kCariKey, card);
    if (!texts)
        return;
    core::kayit_degisikligini_sor(*texts);
}

void movementRecordChangedCheck(db::Table& t)
{
    if (!ruleContext().movementForm || t.state() != db::DataSetState::Edit)
        return;
    const RememberedMovement& r = rememberedMovement();
    const db::Field& direction = t.fieldByName("TUTAR_TUR");
    const db::Field& kind = t.fieldByName("ISL_TUR");
    const db::Field& date = t.fieldByName("ISL_TRH");
    const db::Field& time = t.fieldByName("ISL_SAAT");
    const db::Field& amount = t.fieldByName("H_TUTAR");
    const db::Field& symbol = t.fieldByName("H_PARABIRIMI");
    // The comparison uses display texts, with the remembered date, time and amount formatted by
    // the same field. A difference the display format does not show therefore counts as no change.
    const bool kindSame = kind.displayText() == r.kind;
    const bool dateSame = date.displayText() == date.displayTextOf(r.date);
    const bool timeSame = time.displayText() == time.displayTextOf(r.time);
    if (direction.displayText() == r.direction && kindSame && dateSame && timeSame
        && amount.displayText() == amount.displayTextOf(r.amount) && symbol.displayText() == r.balanceSymbol)
        return;
    // Amount, currency and direction are already in the two summaries, so only kind, date and time
    // are appended below. A change of amount alone raises the question without appended entries.
    core::RecordChangeTexts texts{core::kCariHareketKey,
                                  summary(r.amount, r.balanceSymbol, r.direction),
                                  summary(amount.value(), symbol.asString(), direction.displayText()),
                                  {},
                                  {}};
    if (!kindSame)
        core::appendChange(texts, r.kind, kind.asString());
    if (!dateSame)
        core::appendChange(texts, date.textOf(r.date), date.asString());
    if (!timeSame)
        core::appendChange(texts, time.textOf(r.time), time.asString());
    core::kayit_degisikligini_sor(texts);
}

} // namespace accounts
