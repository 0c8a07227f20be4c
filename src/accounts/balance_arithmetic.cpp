#include "accounts/balance_arithmetic.h"

#include "db/table.h"

namespace accounts {

Balance balanceOf(double debit, double credit)
{
    if (credit > debit)
        return {credit - debit, QStringLiteral("ALACAK")};
    if (debit > credit)
        return {debit - credit, QStringLiteral("BORÇ")};
    return {0.0, QStringLiteral("SIFIR")};
}

void applyBalanceArithmetic(db::Table& t)
{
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
    for (const char* name : {"BORC_BAKIYESI_LIMITI", "ALACAK_BAKIYESI_LIMITI"})
        zeroIfEmpty(name);

    auto put = [&t](const char* prefix, double debit, double credit) {
        const Balance b = balanceOf(debit, credit);
        const QString p = QString::fromLatin1(prefix);
        t.fieldByName(p + QStringLiteral("BAKIYE")).setAsFloat(b.amount);
        t.fieldByName(p + QStringLiteral("BAKIYETUR")).setAsString(b.word);
    };
    put("DEVIR_", devirBorc, devirAlacak);
    put("HAREKET_", hareketBorc, hareketAlacak);
    const double toplamBorc = devirBorc + hareketBorc;
    const double toplamAlacak = devirAlacak + hareketAlacak;
    t.fieldByName("TOPLAM_BORC").setAsFloat(toplamBorc);
    t.fieldByName("TOPLAM_ALACAK").setAsFloat(toplamAlacak);
    put("TOPLAM_", toplamBorc, toplamAlacak);
}

} // namespace accounts
