#pragma once

// The stock transfer (Ts_virman_F is its screen): a quantity of one card moved from one variant to
// another as two ordinary movements written through Data.s_hrkt — an exit row on the source and
// an entry row on the target. The movement rules recompute both variants and the card.
//
// Everything is checked before anything is written; then both rows, with their recomputes, are
// written in one transaction. A refusal or error on either row rolls both back and is reported,
// so stock never leaves one variant without arriving in the other.

#include <QDate>
#include <QString>
#include <optional>

#include "stock/variant.h"

namespace core {
class TData;
}

namespace stock {

// One side of the transfer as its controls hold it.
struct TransferSide {
    QString renk, bedenno, depono, partino, renkkodu;
    QString hrktKodu, ozelKodu, aciklama;

    Variant variant() const { return {depono, partino, renk, renkkodu, bedenno}; }
    void setVariant(const Variant& v);
    bool operator==(const TransferSide&) const = default;
};

struct Transfer {
    qint64 stockNo = 0; // 0: no stock chosen
    double quantity = 1.0;
    QString unit;
    double secondQuantity = 0.0;
    QString secondUnit;
    double unitPrice = 0.0;
    QString currency; // the own symbol or the symbol of a currency card
    QDate date;
    QString timeText; // as typed in the masked time edit
    QString kind = QStringLiteral("Virman");
    TransferSide exit, entry;
};

// The description both sides get: for colour, depot, size, batch and colour code in this order,
// "exit>entry | " for each that differs.
QString transferDescription(const TransferSide& exit, const TransferSide& entry);

// The checks of the completion, in order; nullopt when the transfer may be written.
enum class TransferRefusal { NoStock, NoCurrency, UnknownCurrency, SidesEqual, NoRight, BadTime };
std::optional<TransferRefusal> checkTransfer(const Transfer& transfer);
// Shows the refusal's message.
void tellTransferRefusal(TransferRefusal refusal, const Transfer& transfer);

// Writes the exit and the entry row in one transaction (Data.stok is positioned on the card first;
// a pending edit of Data.s_hrkt is cancelled). Checks first (the refusal is shown and false
// returned). A refusal of the movement rules or an error while writing rolls both rows back, the
// error is reported ("Stok virmanı yapılamadı, hiçbir hareket kaydedilmedi.") and false returned.
bool writeTransfer(core::TData& data, const Transfer& transfer);

// The message after a completed transfer: quantity, unit, name, line break, "Çıkış ve Giriş İşlemi
// Yapıldı." ("Stok Virmanı Tamamlandı").
void tellTransferDone(const Transfer& transfer, const QString& stockName);

} // namespace stock
