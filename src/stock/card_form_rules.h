#pragma once

// What the stock card form decides without its widgets: which side buttons work, whether the
// currency controls show (and the card's foreign-price switch cleared when no currency card
// exists), the refusal of commands while the card is unsaved, whether the user stamps show, and
// the names of the drop-down lists.

#include <QString>
#include <QStringList>

#include "core/helpers/currency_symbols.h"
#include "core/users/user_stamps.h"

namespace core {
class TData;
}
namespace db {
class Table;
}

namespace stock {

// s_kart_F_kayitsayisinagore_detailtablo_erisim_KONTROLU: with at least one card, "&Yeni S.Hrkt.",
// "&Eski Hareketleri", "Stok &Bul", "Ürün Raf &Etiketi" and "&Siparişler" work and "&Barkod
// Yazdır" works unless a production or instalment screen shows, when it is hidden; without cards
// all six are disabled.
struct CardButtonStates {
    bool commands = false;     // the five buttons
    bool barcodeLabel = false; // "&Barkod Yazdır" enabled
    bool barcodeLabelHidden = false;
};
// `labelTablesInUse`: a production or instalment screen shows (forms/s_kart_U.h).
CardButtonStates cardButtonStates(bool cardsExist, bool labelTablesInUse);

// The stored cards (a card being inserted is not one of them).
bool cardsExist(core::TData& data);

// doviz_nesneleri_gorunumu, run with doviz_gorunumu_ayarlaniyor set: true when the currency panel,
// the "Dvz.Simgesi" caption and its drop-down show (the card uses foreign prices and a currency card
// exists). A card that uses foreign prices while no currency card exists has the switch cleared
// (the card is put into edit without the edit-right test and left unsaved).
bool currencyControlsShown(core::TData& data);

// The currency check box was just ticked and no currency card exists: the user is asked to make
// one first.
bool currencyCardNeededForTick(core::TData& data, bool ticked);
QString currencyCardQuestion();

// S_edityadainsertseuyar: while the card is in edit or insert state, cardUnsavedText ("Stok
// Kartındaki İşleminizi Tamamladıysanız,Önce İşleminizi Kaydedin.", "Uyarı") and true (the command
// does not run).
QString cardUnsavedText();
bool refusedWhileCardUnsaved(core::TData& data);
// Movement commands on an empty card table: "Hiç Stok Kaydınız Yok! Lütfen Önce Stok Kaydınızı
// Yapınız." ("Bilgi", warning icon, like the account and currency twins) and true.
bool refusedWithoutCards(core::TData& data);

// The ADI of every row of a code table view in its order; the view is opened when closed and
// closed after it is read.
QStringList codeNames(db::Table& codeTable);
// The program's caption of a variant field of the balance rows (DEPONO, PARTINO, RENK, RENKKODU,
// BEDENNO, OZELKODU, BIRIM2_KALAN_MIKTAR, BIRIM2); "" for any other field or an empty caption.
QString variantFieldCaption(const QString& field);


} // namespace stock
