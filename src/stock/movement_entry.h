#pragma once

// What the stock movement form (Ts_hrkt_F) and its rate window (Ts_hkur_F) decide beside the
// movement rules: the price on the other side while a price is typed, after a radio click or a
// pick from the card's price levels, the rates taken at a moment, the refusals of the rate button,
// the account link text and the new movement at show. Every rule of the row itself (amounts,
// counter-value at post, the rates when symbol, date or time change, required fields) stays with
// the movement rules; the functions here write fields of Data.s_hrkt and those rules follow.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

#include "core/helpers/movement_rate_refusal.h"

namespace core {
class TData;
}
namespace db {
class Table;
}

namespace stock {

// A price as typed in a price edit: nothing, a number not finished yet (a lone sign or separator:
// "-", ",", "-,", "."), or a number.
struct TypedPrice {
    enum Kind { Empty, Unfinished, Number };
    Kind kind = Empty;
    double value = 0.0;
};
TypedPrice readTypedPrice(const QString& text);

// The foreign price while the own-currency price is typed: typed / selling rate for a known
// currency (0 when the rate is 0), 0 without a price or a known currency. An unfinished number
// changes nothing (nullopt).
std::optional<double> foreignFromTypedOwn(const TypedPrice& typed, bool knownCurrency, double dvzSatis);
// The own-currency price while the foreign price is typed: typed x buying rate for a known
// currency, else 0; an unfinished number changes nothing.
std::optional<double> ownFromTypedForeign(const TypedPrice& typed, bool knownCurrency, double dvzAlis);
// The own-currency price after a click on either radio: with the price entered in foreign currency
// foreign price x buying rate, else 0; with it entered in own currency foreign price x selling rate,
// else unchanged (nullopt). A blank foreign price or an unknown currency counts as "else".
std::optional<double> ownAfterRadio(bool ownPriceEntered, std::optional<double> dvzFiyati, bool knownCurrency,
                                    double dvzAlis, double dvzSatis);

// "Stok Hareket Düzenleme İşlemi İçin Yetkilendirilmemişsiniz." ("YETKİNİZ YOK!", then db::Abort)
// for a user without the edit right, unless the row is being inserted or the program is editing it.
void requireMovementEditRight(const db::Table& s_hrkt);

// Key release in the own-currency price edit (`text` as typed): the right test, then DVZ_FIYATI.
void ownPriceTyped(core::TData& data, const QString& text);
// Key release in the foreign price edit: the right test, then KPB_FIYATI.
void foreignPriceTyped(core::TData& data, const QString& text);
// A click on the "İşlem" or "Hesap" radio (the field already holds the choice): KPB_FIYATI.
void priceRadioClicked(core::TData& data);
// "Dövizli İşlem " unticked while the row is edited or inserted: ISLEM := Kpb, HESAP := Kpb.
void foreignDealingUnticked(core::TData& data);
// A price level of the card picked from a price panel (KPB_ALIS, KPB_SATIS_1..4 or DOVIZ_ALIS,
// DOVIZ_SATIS_1..4): the row goes into edit and gets the price and the other side.
void pickCardPrice(core::TData& data, const QString& cardField);
// The price levels a panel offers for the row's direction: the purchase price for "Giriş", the
// four sale prices for "Çıkış".
bool cardPriceOffered(const QString& cardField, bool out);

// The refusals of the rate button "Kur", in order; nullopt when the rate window may open.
using core::RateRefusal;
std::optional<RateRefusal> rateWindowRefusal(const db::Table& s_hrkt);
using core::tellRateRefusal;

// "İşlem Anındaki Kuru Aktar" (the row's date and time) and "Şu An Geçerli Kuru Aktar" (`now`):
// the row goes into edit and gets the rates of DVZ_SIMGESI valid at that moment (0 without a rate).
void takeRatesOfMovement(core::TData& data);
void takeRatesAt(core::TData& data, const QDate& date, const QTime& time);

// The linked account's text: title, "( ", name, a blank, surname, " )".
QString accountLinkText(const QString& title, const QString& name, const QString& surname);
// The account chosen in the account finder: the row goes into edit and gets CARI_NO and the text.
void linkAccount(core::TData& data, qint64 accountNo, const QString& text);

// The movement kinds the kind lists offer ("Nakit" ... "Mahsup"; free text is allowed too).
QStringList movementKinds();
// A label of a variant or second-quantity control: the program's caption (the fallback when none
// is set) followed by two blanks.
QString captionLabel(const QString& caption, const QString& fallback);

// Whether the form starts on a new movement: the user may add movements and the card has none or
// the stock card asked for one.
bool insertsAtShow(bool cardCurrent, bool cardHasMovements, bool requested, bool mayAdd);

} // namespace stock
