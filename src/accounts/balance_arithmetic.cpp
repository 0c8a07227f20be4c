/*
 * Turns a debit and a credit into an amount that is never negative and a word for its side, and
 * fills the derived fields of a balance row that way. moneyBalanceOf does this in whole minor
 * units, and applyBalanceArithmetic feeds it the carried-over, movement and total pairs in turn.
 * The row must already be open for writing, since its fields are set here without an edit or a
 * post.
 */
#include "accounts/balance_arithmetic.h"

#include "accounts/store.h"
#include "core/helpers/money_rounding.h"
#include "db/table.h"

namespace accounts {

// Compares the doubles as they are: a debit of 0.1 + 0.2 against a credit of 0.3 gives "BORÇ" with
// a tiny amount. Sums of money belong in moneyBalanceOf.
Balance balanceOf(double debit, double credit)
{
    if (credit > debit)
        return {credit - debit, QStringLiteral("ALACAK")};
    if (debit > credit)
        return {debit - credit, QStringLiteral("BORÇ")};
    return {0.0, QStringLiteral("SIFIR")};
}

Balance moneyBalanceOf(double debit, double credit, int decimals)
{
    // Compared and subtracted in units of the last kept decimal: the balance is what the two sums
    // show, never a float's residue (184.6, not 184.60000000000002; a debit and a credit equal to
    // the kuruş are "SIFIR").
    const qint64 d = core::toMinorUnits(debit, decimals);
    const qint64 c = core::toMinorUnits(credit, decimals);
    // With two decimals, a debit of 100.00 and a credit of 284.60 are 10000 and 28460; the
    // difference 18460 goes back as 184.6 with "ALACAK".
    if (c > d)
        return {core::fromMinorUnits(c - d, decimals), QStringLiteral("ALACAK")};
    if (d > c)
        return {core::fromMinorUnits(d - c, decimals), QStringLiteral("BORÇ")};
    return {0.0, QStringLiteral("SIFIR")};
}

void applyBalanceArithmetic(db::Table& t)
{
    // Returns the value besides storing it, so an empty amount takes part in the sums below as
    // 0.0.
    auto zeroIfEmpty = [&t](const char* name) {
        db::Field& f = t.fieldByName(QString::fromLatin1(name));
        if (f.isNull())
            f.setAsFloat(0.0);
        return f.asFloat();
    };
    const double devirBorc = zeroIfEmpty("DEVIR_BORC");
    const double devirAlacak = zeroIfEmpty("DEVIR_ALACAK");
    const double hareketBorc = zeroIfEmpty("HAREKET_BORC");
    const double hareketAlacak = zeroIfEmpty("HAREKET_ALACAK");
    // The sums are stored as they show, at the decimals of the row's currency.
    const int decimals = decimalsOfCurrency(t.fieldByName("PARASIMGE").asString());
    for (const char* name : {"DEVIR_BORC", "DEVIR_ALACAK", "HAREKET_BORC", "HAREKET_ALACAK"}) {
        db::Field& f = t.fieldByName(QString::fromLatin1(name));
        if (const double shown = core::roundedMoney(f.asFloat(), decimals); shown != f.asFloat())
            f.setAsFloat(shown);
    }
    // Called for the stored 0 alone; the limits are neither rounded nor used in the balances.
    for (const char* name : {"BORC_BAKIYESI_LIMITI", "ALACAK_BAKIYESI_LIMITI"})
        zeroIfEmpty(name);

    // Relies on the naming pattern of the fields: "DEVIR_" leads to DEVIR_BAKIYE and
    // DEVIR_BAKIYETUR.
    auto put = [&t, decimals](const char* prefix, double debit, double credit) {
        const Balance b = moneyBalanceOf(debit, credit, decimals);
        const QString p = QString::fromLatin1(prefix);
        t.fieldByName(p + QStringLiteral("BAKIYE")).setAsFloat(b.amount);
        t.fieldByName(p + QStringLiteral("BAKIYETUR")).setAsString(b.word);
    };
    put("DEVIR_", devirBorc, devirAlacak);
    put("HAREKET_", hareketBorc, hareketAlacak);
    const double toplamBorc = core::roundedMoney(devirBorc + hareketBorc, decimals);
    const double toplamAlacak = core::roundedMoney(devirAlacak + hareketAlacak, decimals);
    t.fieldByName("TOPLAM_BORC").setAsFloat(toplamBorc);
    t.fieldByName("TOPLAM_ALACAK").setAsFloat(toplamAlacak);
    put("TOPLAM_", toplamBorc, toplamAlacak);
}

} // namespace accounts
