#pragma once

// The transfer between accounts (Tc_Virman_F is its screen): an amount moved from one account to
// another as two ordinary movements written through Data.c_hrkt, a credit on the source and a debit
// on the target, with the same amount, currency, date, time, kind and document number.
//
// Everything is checked before anything is written: the amount, the currency, both accounts
// (chosen and still on file), the right to add movements, the document number a cheque or bond
// needs, the time. Then both rows, with their balance recomputes, are written in one transaction:
// a refusal or error on either row rolls both back and is reported, so money never leaves one
// account without arriving on the other, and a retry after a refusal writes no second credit.

#include <QDate>
#include <QString>
#include <optional>

namespace core {
class TData;
}

namespace accounts {

struct AccountTransferSide {
    double accountNo = 0; // 0: not chosen
    QString title, name;  // "Ticari Ünvanı ", "Adı Soyadı " as shown
    QString hrktKodu, ozelKodu, islemKodu, aciklama;
};

struct AccountTransfer {
    double amount = 0.0;
    QString currency; // the own symbol or the symbol of a currency card
    QDate date;
    QString timeText; // as typed in the masked time edit
    QDate due;        // invalid: none
    QString documentNo;
    QString kind = QStringLiteral("Virman");
    AccountTransferSide source, target;
};

// The description a side gets from the account on the other side: "Virman: " + title + " " + name.
QString transferDescriptionOf(const QString& title, const QString& name);

// The checks of the completion, in order; nullopt when the transfer may be written. The question
// for a source equal to the target is the screen's, between NoTarget and NoRight.
enum class AccountTransferRefusal {
    NoAmount,
    NoCurrency,
    UnknownCurrency,
    NoSource,
    NoTarget,
    NoRight,
    NoDocumentNumber,
    BadTime,
    MissingAccount
};
std::optional<AccountTransferRefusal> checkAccountTransfer(const AccountTransfer& transfer);
// The checks up to the target (what the screen tests before its same-account question).
std::optional<AccountTransferRefusal> checkAccountTransferInputs(const AccountTransfer& transfer);
void tellAccountTransferRefusal(AccountTransferRefusal refusal, const AccountTransfer& transfer);

// Writes the source's credit and the target's debit in one transaction (a pending edit of
// Data.c_hrkt is cancelled first; Data.cari is left on the target). Checks first (the refusal is
// shown and false returned). A refusal of the movement rules or an error while writing rolls both
// rows back, it is reported ("... hiçbir hareket kaydedilmedi.") and false returned.
bool writeAccountTransfer(core::TData& data, const AccountTransfer& transfer);

// The box after a completed transfer ("Cariler Arası Virman Tamamlandı").
void tellAccountTransferDone(const AccountTransfer& transfer);

} // namespace accounts
