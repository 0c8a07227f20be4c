/*
 * Answers two questions with SQL on the company database: how many rows use a currency symbol, and
 * which flagged currencies lack a rate on a date. Nothing is cached, so each call reflects the
 * tables as they stand.
 */
#include "accounts/currency_use.h"

#include <QStringList>

#include "accounts/store.h"
#include "db/query.h"

namespace accounts {

QString CurrencyUse::lines() const
{
    QStringList out;
    // Zero counts add no line, so an unused currency gives an empty text. With 3 account movements
    // and 1 invoice the result is "3 Adet Cari Harekette", "\r", "1 Adet Faturada".
    auto add = [&out](qint64 n, const char* what) {
        if (n > 0)
            out << QString::number(n) + QString::fromUtf8(what);
    };
    add(accountMovements, " Adet Cari Harekette");
    add(stockMovements, " Adet Stok Hareketinde");
    add(invoiceLines, " Adet Fatura Hareketinde");
    add(invoices, " Adet Faturada");
    add(balances, " Adet Cari Bakiyesinde");
    return out.join(QStringLiteral("\r"));
}

CurrencyUse currencyUse(const QString& symbol)
{
    CurrencyUse use;
    // Leaves all counts at 0 instead of counting rows whose currency field is empty.
    if (symbol.isEmpty())
        return use;
    // Binds the same symbol once per placeholder, so `binds` must equal the number of question
    // marks in the statement.
    auto count = [&symbol](const char* sql, int binds) {
        QVariantList values;
        for (int i = 0; i < binds; ++i)
            values << symbol;
        return scalar(QString::fromUtf8(sql), values).toLongLong();
    };
    // The OR counts a row once even when both columns hold the symbol.
    use.accountMovements =
        count("SELECT COUNT(*) FROM c_hrkt WHERE DOVIZ_SIMGE = ? COLLATE BINARY OR H_PARABIRIMI = ? COLLATE BINARY", 2);
    use.stockMovements =
        count("SELECT COUNT(*) FROM s_hrkt WHERE DVZ_SIMGESI = ? COLLATE BINARY OR H_PARASIMGE = ? COLLATE BINARY", 2);
    use.invoiceLines =
        count("SELECT COUNT(*) FROM f_hrkt WHERE DVZ_SMG = ? COLLATE BINARY OR HRKT_PARASIMGE = ? COLLATE BINARY", 2);
    use.invoices = count("SELECT COUNT(*) FROM fatura WHERE DVZ_SMG = ? COLLATE BINARY", 1);
    use.balances = count("SELECT COUNT(*) FROM bakiye WHERE PARASIMGE = ? COLLATE BINARY", 1);
    return use;
}

QList<DailyRateCurrency> currenciesWithoutRateOn(const QDate& date)
{
    db::Query q(companyDatabase(),
                QStringLiteral("SELECT brm.AUTO_DVZ_BRMNO, brm.SIMGESI, brm.ADI FROM dvz_brm brm "
                               "WHERE brm.GUNLUKKURGIRISUYARISI = 1 AND NOT EXISTS (SELECT 1 FROM dvz_dty dty "
                               "WHERE dty.DVZ_BRMNO = brm.AUTO_DVZ_BRMNO AND dty.TARIH = ?) "
                               "ORDER BY brm.AUTO_DVZ_BRMNO"));
    // TARIH is compared as text here, so the date has to be bound in exactly this form.
    q.addBindValue(date.toString(QStringLiteral("yyyy-MM-dd")));
    q.open();
    QList<DailyRateCurrency> out;
    for (q.first(); !q.eof(); q.next())
        out.append({q.field(0).asFloat(), q.field(1).asString(), q.field(2).asString()});
    return out;
}

} // namespace accounts
