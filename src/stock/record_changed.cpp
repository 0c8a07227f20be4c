#include "stock/record_changed.h"

#include <array>

#include "core/record_guard/record_guard.h"
#include "core/record_guard/record_guard_state.h"
#include "db/field_format.h"
#include "db/table.h"
#include "accounts/store.h"
#include "stock/movement_memory.h"
#include "stock/stock_state.h"

namespace stock {

namespace {

db::Field& F(const db::DataSet& d, const char* name) { return d.fieldByName(QLatin1String(name)); }

// CINSI first (the first line), then the second line's fields in the order they are listed.
constexpr std::array<const char*, 7> kCardFields = {"CINSI", "BIRIMI", "TURU", "STOKKODU", "GRUBU", "OZKOD1", "OZKOD2"};

std::array<QString, kCardFields.size()>& cardMemory()
{
    static std::array<QString, kCardFields.size()> memory;
    return memory;
}

std::array<QString, kCardFields.size()> cardTexts(const db::Table& card)
{
    std::array<QString, kCardFields.size()> texts;
    for (std::size_t i = 0; i < kCardFields.size(); ++i)
        texts[i] = F(card, kCardFields[i]).asString();
    return texts;
}

void appendChange(core::RecordChangeTexts& texts, const QString& before, const QString& after)
{
    texts.ilkHali2 += QStringLiteral(" - ") + before;
    texts.sonHali2 += QStringLiteral(" - ") + after;
}

QString directionText(bool out)
{
    return out ? QStringLiteral("Çıkış") : QStringLiteral("Giriş");
}

// The price in the currency the movement is held in, and the direction.
QString movementLine(const QString& heldIn, double foreignPrice, double ownPrice, const QString& own,
                     const QString& direction)
{
    const QString price = heldIn != own ? db::format::formatGeneral(foreignPrice) + QStringLiteral(" ") + heldIn
                                        : db::format::formatGeneral(ownPrice) + QStringLiteral(" ") + own;
    return price + QStringLiteral(" ") + direction;
}

} // namespace

void rememberCardGeneralInformation(const db::Table& card)
{
    cardMemory() = cardTexts(card);
}

void cardRecordChangedCheck(db::Table& card)
{
    if (!isSet(stok_karti_acik) || card.state() != db::DataSetState::Edit)
        return;
    const auto before = cardMemory();
    const auto after = cardTexts(card);
    if (before == after)
        return;
    core::RecordChangeTexts texts{core::kStokKey, before[0], after[0], {}, {}};
    for (std::size_t i = 1; i < kCardFields.size(); ++i)
        if (before[i] != after[i])
            appendChange(texts, before[i], after[i]);
    core::kayit_degisikligini_sor(texts);
}

void movementRecordChangedCheck(db::Table& t, const MovementEditMemory& memory)
{
    if (!isSet(stok_hareket_formu_acik) || t.state() != db::DataSetState::Edit)
        return;
    const QString direction = directionText(F(t, "TUTAR_TUR").asBoolean());
    const db::Field& amount = F(t, "H_TUTARI");
    const db::Field& quantity = F(t, "MIKTAR");
    const QDate date = F(t, "ISL_TRH").asDate();
    const QTime time = F(t, "ISL_SAAT").asTime();
    const QString kind = F(t, "ISL_TUR").asString();
    const QString heldIn = F(t, "H_PARASIMGE").asString();
    const bool sameQuantity = quantity.displayText() == quantity.displayTextOf(memory.miktar);
    if (direction == memory.tutarTurText && kind == memory.islTur && date == memory.islTrh &&
        time == memory.islSaat && amount.displayText() == amount.displayTextOf(memory.hTutari) &&
        heldIn == memory.hParasimge && sameQuantity)
        return;
    const QString own = accounts::ownCurrencySymbol();
    core::RecordChangeTexts texts{
        core::kStokHareketKey,
        movementLine(memory.hParasimge, memory.dvzFiyati, memory.kpbFiyati, own, memory.tutarTurText),
        movementLine(heldIn, F(t, "DVZ_FIYATI").asFloat(), F(t, "KPB_FIYATI").asFloat(), own, direction),
        {},
        {}};
    if (kind != memory.islTur)
        appendChange(texts, memory.islTur, kind);
    if (date != memory.islTrh)
        appendChange(texts, db::format::dateText(memory.islTrh), db::format::dateText(date));
    if (time != memory.islSaat)
        appendChange(texts, db::format::timeText(memory.islSaat), db::format::timeText(time));
    if (!sameQuantity)
        appendChange(texts, QStringLiteral("(Miktarı: %1)").arg(db::format::formatGeneral(memory.miktar)),
                     QStringLiteral("(Miktarı: %1)").arg(db::format::formatGeneral(quantity.asFloat())));
    core::kayit_degisikligini_sor(texts);
}

} // namespace stock
