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

db::Field& F(const db::DataSet& d, const char* name)
{
    return d.fieldByName(QLatin1String(name));
}

bool foreignTransfer(const Transfer& transfer)
{
    return transfer.currency != accounts::ownCurrencySymbol();
}

void writeRow(core::TData& data, const Transfer& transfer, const QTime& time, bool out)
{
    const db::Table& card = data.stok();
    db::Table& t = data.s_hrkt();
    const TransferSide& side = out ? transfer.exit : transfer.entry;
    t.insert();
    if (foreignTransfer(transfer)) {
        F(t, "DOVIZLI_ISLEM").setAsBoolean(true);
        F(t, "ISLEM").setAsBoolean(false);
        F(t, "HESAP").setAsBoolean(true);
        F(t, "DVZ_SIMGESI").setAsString(transfer.currency);
        F(t, "DVZ_FIYATI").setAsFloat(transfer.unitPrice);
    } else {
        F(t, "ISLEM").setAsBoolean(true);
        F(t, "HESAP").setAsBoolean(false);
        F(t, "KPB_FIYATI").setAsFloat(transfer.unitPrice);
    }
    F(t, "STOKCINSI").setAsString(F(card, "CINSI").asString());
    F(t, "STOKGRUBU").setAsString(F(card, "GRUBU").asString());
    F(t, "STOKKODU").setAsString(F(card, "STOKKODU").asString());
    F(t, "MIKTAR").setAsFloat(transfer.quantity);
    F(t, "BIRIM").setAsString(transfer.unit);
    F(t, "BIRIM2_MIKTARI").setAsFloat(transfer.secondQuantity);
    F(t, "BIRIM2").setAsString(transfer.secondUnit);
    F(t, "ISL_TRH").setAsDate(transfer.date);
    F(t, "ISL_SAAT").setAsTime(time);
    F(t, "TUTAR_TUR").setAsBoolean(out);
    F(t, "RENK").setAsString(side.renk);
    F(t, "DEPONO").setAsString(side.depono);
    F(t, "BEDENNO").setAsString(side.bedenno);
    F(t, "PARTINO").setAsString(side.partino);
    F(t, "RENKKODU").setAsString(side.renkkodu);
    F(t, "HRKT_KODU").setAsString(side.hrktKodu);
    F(t, "OZELKODU").setAsString(side.ozelKodu);
    F(t, "ACIKLAMA").setAsString(side.aciklama);
    F(t, "ISL_TUR").setAsString(transfer.kind);
    t.post();
}

const QString kNothingWritten =
    QStringLiteral("Stok virmanı tamamlanamadı; çıkış ve giriş hareketlerinden hiçbiri kaydedilmedi.");

} // namespace

void TransferSide::setVariant(const Variant& v)
{
    depono = v.depono;
    partino = v.partino;
    renk = v.renk;
    renkkodu = v.renkkodu;
    bedenno = v.bedenno;
}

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

std::optional<TransferRefusal> checkTransfer(const Transfer& transfer)
{
    if (transfer.stockNo == 0)
        return TransferRefusal::NoStock;
    if (transfer.currency.isEmpty())
        return TransferRefusal::NoCurrency;
    if (foreignTransfer(transfer) && !accounts::isKnownCurrency(transfer.currency))
        return TransferRefusal::UnknownCurrency;
    if (transfer.exit == transfer.entry)
        return TransferRefusal::SidesEqual;
    if (!stockRight(StockRight::AddMovement))
        return TransferRefusal::NoRight;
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
    if (movements.isEditing())
        movements.cancel();
    if (!data.stok().locate(QStringLiteral("AUTO_STOKNO"), {transfer.stockNo})) {
        tellTransferRefusal(TransferRefusal::NoStock, transfer);
        return false;
    }
    // Balancing movements offered meanwhile are written after the commit.
    OuterStockOperation operation(data);
    return core::writeTransferPair(
        movements, transfer.timeText, [&](const QTime& time, bool out) { writeRow(data, transfer, time, out); },
        kNothingWritten);
}

void tellTransferDone(const Transfer& transfer, const QString& stockName)
{
    ui::messages().information(QStringLiteral("Stok Virmanı Tamamlandı"),
                               db::format::formatGeneral(transfer.quantity) + QLatin1Char(' ') + transfer.unit
                                   + QLatin1Char(' ') + stockName + QStringLiteral("\rÇıkış ve Giriş İşlemi Yapıldı."));
}

} // namespace stock
