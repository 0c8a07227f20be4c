/*
 * Moves a quantity of one stock card between two variants by validating the request, finding the
 * card and writing an exit and an entry movement as a pair. writeTransfer drives this:
 * checkTransfer decides, tellTransferRefusal words a refusal, and writeRow fills each row from the
 * shared Transfer plus the side it belongs to. Card texts come from the current record of
 * Data.stok, so the card has to be located before the pair is written. transferDescription and
 * tellTransferDone stand apart; writeTransfer calls neither.
 */
#include "stock/transfer.h"

#include <QTime>

#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/helpers/transfer_rows.h"
#include "db/errors.h"
#include "db/field_format.h"
#include "db/table.h"
#include "stock/balancing.h"
#include "stock/permissions.h"
#include "ui/messages.h"

namespace stock {

namespace {

// The comparison is case-sensitive, and an empty currency would count as foreign too, which is why
// checkTransfer rules out the empty text first.
bool foreignTransfer(const Transfer& transfer)
{
    return transfer.currency != accounts::ownCurrencySymbol();
}

// Inserts and posts one movement, with `out` choosing the side. Data.stok must already stand on
// the transferred card, because kind, group and code are copied from its current record.
void writeRow(core::TData& data, const Transfer& transfer, const QTime& time, bool out)
{
    const db::Table& card = data.stok();
    db::Table& t = data.s_hrkt();
    const TransferSide& side = out ? transfer.exit : transfer.entry;
    t.insert();
    // The price lands in one of two columns. A unitPrice of 12.5 in the own currency fills
    // KPB_FIYATI; in a foreign one it fills DVZ_FIYATI, along with the symbol and the opposite
    // ISLEM and HESAP values.
    if (foreignTransfer(transfer)) {
        t.fieldByName("DOVIZLI_ISLEM").setAsBoolean(true);
        t.fieldByName("ISLEM").setAsBoolean(false);
        t.fieldByName("HESAP").setAsBoolean(true);
        t.fieldByName("DVZ_SIMGESI").setAsString(transfer.currency);
        t.fieldByName("DVZ_FIYATI").setAsFloat(transfer.unitPrice);
    } else {
        t.fieldByName("ISLEM").setAsBoolean(true);
        t.fieldByName("HESAP").setAsBoolean(false);
        t.fieldByName("KPB_FIYATI").setAsFloat(transfer.unitPrice);
    }
    t.fieldByName("STOKCINSI").setAsString(card.fieldByName("CINSI").asString());
    t.fieldByName("STOKGRUBU").setAsString(card.fieldByName("GRUBU").asString());
    t.fieldByName("STOKKODU").setAsString(card.fieldByName("STOKKODU").asString());
    // Both rows take the same quantity with the same sign: moving 3 gives two rows with MIKTAR 3,
    // told apart by TUTAR_TUR.
    t.fieldByName("MIKTAR").setAsFloat(transfer.quantity);
    t.fieldByName("BIRIM").setAsString(transfer.unit);
    t.fieldByName("BIRIM2_MIKTARI").setAsFloat(transfer.secondQuantity);
    t.fieldByName("BIRIM2").setAsString(transfer.secondUnit);
    t.fieldByName("ISL_TRH").setAsDate(transfer.date);
    t.fieldByName("ISL_SAAT").setAsTime(time);
    t.fieldByName("TUTAR_TUR").setAsBoolean(out);
    t.fieldByName("RENK").setAsString(side.renk);
    t.fieldByName("DEPONO").setAsString(side.depono);
    t.fieldByName("BEDENNO").setAsString(side.bedenno);
    t.fieldByName("PARTINO").setAsString(side.partino);
    t.fieldByName("RENKKODU").setAsString(side.renkkodu);
    t.fieldByName("HRKT_KODU").setAsString(side.hrktKodu);
    t.fieldByName("OZELKODU").setAsString(side.ozelKodu);
    t.fieldByName("ACIKLAMA").setAsString(side.aciklama);
    t.fieldByName("ISL_TUR").setAsString(transfer.kind);
    t.post();
}

const QString kNothingWritten =
    QStringLiteral("Stok virmanı tamamlanamadı; çıkış ve giriş hareketlerinden hiçbiri kaydedilmedi.");

} // namespace

// Assigns by name because Variant and TransferSide declare their texts in different orders. The
// codes and aciklama are left alone, so choosing another variant keeps them.
void TransferSide::setVariant(const Variant& v)
{
    depono = v.depono;
    partino = v.partino;
    renk = v.renk;
    renkkodu = v.renkkodu;
    bedenno = v.bedenno;
}

// With colours Red and Blue and all else equal the result is "Red>Blue | ", trailing separator
// included. A blank source text gives ">Blue | ", and equal variants give an empty text.
QString transferDescription(const TransferSide& exit, const TransferSide& entry)
{
    QString text;
    const auto pair = [&text](const QString& from, const QString& to) {
        if (from != to)
            text += from + QLatin1Char('>') + to + QStringLiteral(" | ");
    };
    pair(exit.renk, entry.renk);
    pair(exit.depono, entry.depono);
    pair(exit.bedenno, entry.bedenno);
    pair(exit.partino, entry.partino);
    pair(exit.renkkodu, entry.renkkodu);
    return text;
}

// Shows and changes nothing; the first failed check wins, so one reason is reported at a time.
std::optional<TransferRefusal> checkTransfer(const Transfer& transfer)
{
    if (transfer.stockNo == 0)
        return TransferRefusal::NoStock;
    if (transfer.currency.isEmpty())
        return TransferRefusal::NoCurrency;
    if (foreignTransfer(transfer) && !accounts::isKnownCurrency(transfer.currency))
        return TransferRefusal::UnknownCurrency;
    // The defaulted comparison covers all eight texts of a side, so sides that differ only in a
    // code or in aciklama count as different.
    if (transfer.exit == transfer.entry)
        return TransferRefusal::SidesEqual;
    if (!stockRight(StockRight::AddMovement))
        return TransferRefusal::NoRight;
    // Time and date share one refusal; tellTransferRefusal passes both on to get the fitting text.
    if (!core::transferTime(transfer.timeText) || !transfer.date.isValid())
        return TransferRefusal::BadTime;
    return std::nullopt;
}

void tellTransferRefusal(TransferRefusal refusal, const Transfer& transfer)
{
    auto& boxes = ui::messages();
    const QString warning = QStringLiteral("Uyarı");
    switch (refusal) {
    case TransferRefusal::NoStock:
        boxes.warning(warning, QStringLiteral("Lütfen, Hareket Edecek Ürünü Seçiniz."));
        break;
    case TransferRefusal::NoCurrency: boxes.warning(warning, QStringLiteral("Lütfen, Parabirimini seçiniz..")); break;
    case TransferRefusal::UnknownCurrency:
        boxes.warning(warning, QStringLiteral("Lütfen, Programda Olan Bir Parabirimi seçiniz.."));
        break;
    case TransferRefusal::SidesEqual:
        boxes.warning(
            warning,
            QStringLiteral("Çıkış ve Giriş Bilgileri Aynı.\r\rLütfen, öncelikle virman yapma kriterini belirtiniz"));
        break;
    case TransferRefusal::NoRight:
        boxes.show({QStringLiteral("YETKİNİZ YOK"), QStringLiteral("Stok Hareket Ekleme Yetkiniz Bulunmuyor."),
                    ui::Icon::Information, ui::Buttons::Ok});
        break;
    case TransferRefusal::BadTime:
        boxes.warning(warning, core::transferTimeRefusalText(transfer.date, transfer.timeText));
        break;
    }
}

bool writeTransfer(core::TData& data, const Transfer& transfer)
{
    if (const std::optional<TransferRefusal> refusal = checkTransfer(transfer)) {
        tellTransferRefusal(*refusal, transfer);
        return false;
    }
    db::Table& movements = data.s_hrkt();
    // Comes after the checks, so a transfer they refuse leaves a pending movement edit untouched.
    if (movements.isEditing())
        movements.cancel();
    // Also moves Data.stok to the card that writeRow reads. A number without a card gets the same
    // refusal as no choice at all.
    if (!data.stok().locate(QStringLiteral("AUTO_STOKNO"), {transfer.stockNo})) {
        tellTransferRefusal(TransferRefusal::NoStock, transfer);
        return false;
    }
    // Balancing movements offered meanwhile are written after the commit.
    OuterStockOperation operation(data);
    // The callback may capture by reference because `operation` and the arguments outlive this
    // call; `operation` is destroyed only after the result has been computed, so it spans both
    // rows.
    return core::writeTransferPair(
        movements, transfer.timeText, [&](const QTime& time, bool out) { writeRow(data, transfer, time, out); },
        kNothingWritten);
}

// Does not test whether anything was written, so call it only after writeTransfer has returned
// true.
void tellTransferDone(const Transfer& transfer, const QString& stockName)
{
    ui::messages().information(QStringLiteral("Stok Virmanı Tamamlandı"),
                               db::format::formatGeneral(transfer.quantity) + QLatin1Char(' ') + transfer.unit
                                   + QLatin1Char(' ') + stockName + QStringLiteral("\rÇıkış ve Giriş İşlemi Yapıldı."));
}

} // namespace stock
