/*
 * Moves an amount between two accounts by writing a pair of c_hrkt rows, one per side, that share
 * amount, currency, date, time, kind and document number. The checks run first, cheapest inputs
 * before the database lookups, and the first one that fails is returned as a reason that a
 * separate function turns into a message box. Only when none fails does the pair writer call the
 * row function for the source and the target. The row function works through the shared cari and
 * c_hrkt tables, so it moves the cari position and drops a pending c_hrkt edit.
 */
#include "accounts/account_transfer.h"

#include <QLocale>
#include <QTime>

#include "accounts/account_flags.h"
#include "accounts/movement_entry.h"
#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/helpers/transfer_rows.h"
#include "core/rights/rights.h"
#include "db/errors.h"
#include "db/field_format.h"
#include "db/table.h"
#include "ui/messages.h"

namespace accounts {

namespace {

// Decides both whether the currency must be looked up and which amount fields a row fills.
bool foreignTransfer(const AccountTransfer& transfer)
{
    return transfer.currency != ownCurrencySymbol();
}

bool accountOnFile(double accountNo)
{
    // The query selects a constant, so a valid result means the row exists, whatever its columns
    // hold.
    return scalar(QStringLiteral("SELECT 1 FROM cari WHERE AUTO_CARINO = ?"), {accountNo}).isValid();
}

void writeRow(core::TData& data, const AccountTransfer& transfer, const QTime& time, bool source)
{
    const AccountTransferSide& side = source ? transfer.source : transfer.target;
    // The account number is used only to position cari and is not set on the movement here, so
    // this locate has to succeed before the insert. The exception keeps a row from being written
    // against whichever account cari stood on before.
    if (!data.cari().locate(QStringLiteral("AUTO_CARINO"), {side.accountNo}))
        throw db::Error(QStringLiteral("Cari hesap bulunamadı: %1").arg(side.accountNo));
    db::Table& t = data.c_hrkt();
    if (t.isEditing())
        t.cancel();
    t.insert();
    // A foreign transfer fills DOVIZ_TUTAR and the currency symbol, an own-currency one fills only
    // KPB_TUTAR. ISLEM and HESAP are set to opposite values in both branches.
    if (foreignTransfer(transfer)) {
        t.fieldByName("DOVIZLI_ISLEM").setAsBoolean(true);
        t.fieldByName("ISLEM").setAsBoolean(false);
        t.fieldByName("HESAP").setAsBoolean(true);
        t.fieldByName("DOVIZ_SIMGE").setAsString(transfer.currency);
        t.fieldByName("DOVIZ_TUTAR").setAsFloat(transfer.amount);
    } else {
        t.fieldByName("ISLEM").setAsBoolean(true);
        t.fieldByName("HESAP").setAsBoolean(false);
        t.fieldByName("KPB_TUTAR").setAsFloat(transfer.amount);
    }
    t.fieldByName("ISL_TRH").setAsDate(transfer.date);
    t.fieldByName("ISL_SAAT").setAsTime(time);
    // Without a due date the field keeps whatever the insert gave it.
    if (transfer.due.isValid())
        t.fieldByName("VADE_TRH").setAsDate(transfer.due);
    t.fieldByName("ISL_TUR").setAsString(transfer.kind);
    t.fieldByName("EVRAKNO").setAsString(transfer.documentNo);
    // False marks the credit on the source, true the debit on the target; apart from the side's
    // own codes and description, this is the only field that differs within the pair.
    t.fieldByName("TUTAR_TUR").setAsBoolean(!source);
    t.fieldByName("HRKT_KODU").setAsString(side.hrktKodu);
    t.fieldByName("OZELKODU").setAsString(side.ozelKodu);
    // The side's islemKodu is stored in CEKSENETNO, while the document number shared by both rows
    // goes to EVRAKNO.
    t.fieldByName("CEKSENETNO").setAsString(side.islemKodu);
    t.fieldByName("ACIKLAMA").setAsString(side.aciklama);
    t.post();
}

const QString kNothingWritten =
    QStringLiteral("Cariler arası virman tamamlanamadı; alacak ve borç hareketlerinden hiçbiri kaydedilmedi.");

// The amount in its shortest decimal form with the system's decimal separator.
QString amountText(double amount)
{
    return QLocale::system().toString(amount, 'g', QLocale::FloatingPointShortest);
}

} // namespace

QString transferDescriptionOf(const QString& title, const QString& name)
{
    return QStringLiteral("Virman: ") + title + QLatin1Char(' ') + name;
}

std::optional<AccountTransferRefusal> checkAccountTransferInputs(const AccountTransfer& transfer)
{
    if (transfer.amount == 0.0)
        return AccountTransferRefusal::NoAmount;
    if (transfer.currency.isEmpty())
        return AccountTransferRefusal::NoCurrency;
    // The own symbol skips the lookup; only a foreign one must be known to the program.
    if (foreignTransfer(transfer) && !isKnownCurrency(transfer.currency))
        return AccountTransferRefusal::UnknownCurrency;
    // Zero is the value of a side that has not been chosen.
    if (transfer.source.accountNo <= 0)
        return AccountTransferRefusal::NoSource;
    if (transfer.target.accountNo <= 0)
        return AccountTransferRefusal::NoTarget;
    return std::nullopt;
}

std::optional<AccountTransferRefusal> checkAccountTransfer(const AccountTransfer& transfer)
{
    // Repeats the input checks, so a caller that skipped them still gets their refusals first.
    if (const auto refusal = checkAccountTransferInputs(transfer))
        return refusal;
    if (!core::hasRight(QStringLiteral("CH_E")))
        return AccountTransferRefusal::NoRight;
    // Kinds for which documentWord returns text need a document number; for the others it may stay
    // empty.
    if (!documentWord(transfer.kind).isEmpty() && transfer.documentNo.isEmpty())
        return AccountTransferRefusal::NoDocumentNumber;
    // An invalid date is reported as BadTime too, which is why the refusal text is built from both
    // date and time.
    if (!core::transferTime(transfer.timeText) || !transfer.date.isValid())
        return AccountTransferRefusal::BadTime;
    // Looks the accounts up again because a chosen account may have been deleted in the meantime.
    if (!accountOnFile(transfer.source.accountNo) || !accountOnFile(transfer.target.accountNo))
        return AccountTransferRefusal::MissingAccount;
    return std::nullopt;
}

void tellAccountTransferRefusal(AccountTransferRefusal refusal, const AccountTransfer& transfer)
{
    auto& boxes = ui::messages();
    const QString warning = QStringLiteral("Uyarı");
    // There is no default branch, so a new refusal reason needs its own case here or the user sees
    // no message.
    switch (refusal) {
    case AccountTransferRefusal::NoAmount:
        boxes.warning(warning, QStringLiteral("Lütfen, Virman Yapmak İstediğiniz İşlem Tutarını Giriniz.."));
        break;
    case AccountTransferRefusal::NoCurrency:
        boxes.warning(warning, QStringLiteral("Lütfen, Parabirimini seçiniz.."));
        break;
    case AccountTransferRefusal::UnknownCurrency:
        boxes.warning(warning, QStringLiteral("Lütfen, Programda Olan Bir Parabirimi seçiniz.."));
        break;
    case AccountTransferRefusal::NoSource:
        boxes.warning(warning,
                      QStringLiteral("Lütfen, Öncelikle Çıkış Yapılacak (Alacaklandırılacak) Cari Hesabını "
                                     "Seçiniz.."));
        break;
    case AccountTransferRefusal::NoTarget:
        boxes.warning(warning, QStringLiteral("Lütfen, Giriş Yapılacak (Borçlandırılacak) Cari Hesabını Seçiniz.."));
        break;
    case AccountTransferRefusal::NoRight:
        boxes.show({QStringLiteral("YETKİNİZ YOK"), QStringLiteral("Cari Hareket Ekleme Yetkiniz Bulunmuyor."),
                    ui::Icon::Information, ui::Buttons::Ok});
        break;
    case AccountTransferRefusal::NoDocumentNumber:
        boxes.warning(warning, QStringLiteral("Çek - Senet Kayıtlarında \"Evrak Numarası\" Alanı Doldurulmalıdır ! "));
        break;
    case AccountTransferRefusal::BadTime:
        boxes.warning(warning, core::transferTimeRefusalText(transfer.date, transfer.timeText));
        break;
    case AccountTransferRefusal::MissingAccount:
        boxes.warning(warning, QStringLiteral("Seçilen cari hesaplardan biri artık kayıtlı değil; virman yapılmadı."));
        break;
    }
}

bool writeAccountTransfer(core::TData& data, const AccountTransfer& transfer)
{
    // The full check runs here whatever the caller tested before, and its refusal is shown at
    // once, before either row is begun.
    if (const std::optional<AccountTransferRefusal> refusal = checkAccountTransfer(transfer)) {
        tellAccountTransferRefusal(*refusal, transfer);
        return false;
    }
    // The pair writer hands the lambda the time and the side to write. An exception from writeRow
    // must pass through the lambda uncaught, since it is what tells the pair writer that a row
    // failed.
    return core::writeTransferPair(
        data.c_hrkt(), transfer.timeText,
        [&](const QTime& time, bool source) { writeRow(data, transfer, time, source); }, kNothingWritten);
}

void tellAccountTransferDone(const AccountTransfer& transfer)
{
    // Nothing is checked here, so call it only after writeAccountTransfer has returned true.
    const QString amount = amountText(transfer.amount) + QLatin1Char(' ') + transfer.currency;
    ui::messages().information(QStringLiteral("Cariler Arası Virman Tamamlandı"),
                               transfer.source.title + QLatin1Char(' ') + transfer.source.name + QLatin1Char('\r')
                                   + amount + QStringLiteral(" Alacaklandırıldı.") + QLatin1Char('\r')
                                   + QStringLiteral("----------------------------") + QLatin1Char('\r')
                                   + transfer.target.title + QLatin1Char(' ') + transfer.target.name + QLatin1Char('\r')
                                   + amount + QStringLiteral(" Borçlandırıldı."));
}

} // namespace accounts
