#pragma once

// What the account movement screen (Tc_hrkt_F) decides beside the movement rules: the other amount
// while an amount is typed, after an entry-mode click or a currency choice; the refusals of the
// rate button; the kind-dependent buttons and the receipt caption; the new row it starts when it
// shows; and the cheques and bonds in hand its picker offers. Every rule of the row itself
// (defaults, rights, checks, counter-value at post, balance recompute) stays with the movement
// rules; the functions here write fields of Data.c_hrkt and those rules follow.

#include <QString>
#include <QStringList>
#include <optional>

#include "accounts/movement_request.h"
#include "core/helpers/movement_rate_refusal.h"

namespace core {
class TData;
}
namespace db {
class DataSet;
class Table;
} // namespace db

namespace accounts {

// "Cari Hareket Düzenleme İşlemi İçin Yetkilendirilmemişsiniz." ("YETKİNİZ YOK!", then db::Abort)
// for a user without CH_D, unless the row is being inserted or the program is editing it.
void requireMovementEditRight(const db::Table& c_hrkt);

// Key release in the own-amount edit (`text` as typed): the right test, then DOVIZ_TUTAR = typed /
// DVZ_SATIS for a known currency (0 at a zero rate), else 0. A number not finished yet ("-", ",")
// is no value yet and changes nothing.
void ownAmountTyped(core::TData& data, const QString& text);
// Key release in the foreign-amount edit: the right test, then KPB_TUTAR = typed x DVZ_ALIS for a
// known currency, else 0; an unfinished number changes nothing.
void foreignAmountTyped(core::TData& data, const QString& text);
// A click on "İşlem" (ISLEM already holds the choice): "Dvz" gives KPB_TUTAR = DOVIZ_TUTAR x
// DVZ_ALIS (0 without a foreign amount or a known currency); "Kpb" gives DOVIZ_TUTAR x DVZ_SATIS,
// else leaves KPB_TUTAR.
void entryModeClicked(core::TData& data);
// A symbol chosen or typed in the currency box: the right test; a known symbol with the row's date
// and time takes the rates of that moment (its stored rates when it is the symbol the row had when
// its edit began), anything else 0 and 0; then KPB_TUTAR follows the foreign amount as above.
void currencySymbolChosen(core::TData& data, const QString& symbol, const QString& foreignText);
// "Dövizli İşlem " unticked while the row is edited or inserted: ISLEM := Kpb, HESAP := Kpb.
void foreignDealingUnticked(core::TData& data);

// The refusals of the rate button "Kur", in order; nullopt when the rate window may open.
using core::RateRefusal;
std::optional<RateRefusal> rateWindowRefusal(const db::Table& c_hrkt);
using core::tellRateRefusal;

// The kinds the screen's kind box offers ("Nakit" ... "Mahsup"; free text is allowed too).
QStringList movementKinds();
// "Tediye &Yazdır" on a debit row, "Makbuz &Yazdır" on a credit row.
QString receiptCaption(bool debit);

// The buttons a kind shows (kinds compared upper-cased in the ASCII letters only).
struct KindButtons {
    bool pickShown = false;  // the button beside the kind
    bool instalment = false; // it reads "TAKSİT" (else "SEÇ")
    bool bankPanel = false;  // "Banka Adı" and its document number
};
KindButtons kindButtons(bool debit, const QString& kind);
// The document word of the picker for a kind: "ÇEK", "SENET", or empty for any other kind.
QString documentWord(const QString& kind);

// The new row the screen starts when it shows, on the account current in cari.
enum class StartedMovement { None, Collection, Payment, NewMovement, FirstMovement };
// With a positive account key and the right CH_E: a collection (credit row) for a Collection
// request, a payment (debit row) for a Payment, a new row for a NewMovement, or, with no request, a
// new row when the account has no movements yet. A request belongs to one opening: the screen
// serves it at its first showing, or, when it cannot (None), leaves it to the opener; no later
// opening sees it.
StartedMovement startRequestedMovement(core::TData& data, MovementRequest request);

// The description of a cheque or bond passed on: its note, two backslashes, the trade title
// ("-" after it; a title of 17 characters or more is cut to 15 followed by "..-"), the name and
// surname, " tarafından verilen " and the kind.
QString passedOnDescription(const QString& note, const QString& title, const QString& name, const QString& kind);
// "&TAMAM" of the picker: the movement row (put into edit if needed) takes the amount, due date,
// special code and document number of the document current in `picked` (ceksenet_sorgu_Q), the
// debit direction and the passed-on description. The row is not posted.
void takePickedDocument(core::TData& data, db::DataSet& picked);

} // namespace accounts
