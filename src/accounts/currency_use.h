#pragma once

// Where a currency symbol is in use, counted by query at the moment of asking: the use counters
// of the currency card are kept up to date by the movement rules but are not trusted alone.

#include <QDate>
#include <QList>
#include <QString>

namespace accounts {

struct CurrencyUse {
    qint64 accountMovements = 0; // c_hrkt rows in that currency or counting in its balance
    qint64 stockMovements = 0;   // s_hrkt rows priced or counting in it
    qint64 invoiceLines = 0;     // f_hrkt rows priced or counting in it
    qint64 invoices = 0;         // fatura headers in it
    qint64 balances = 0;         // bakiye rows of it

    // The delete refusal's lines: count + " Adet Cari Harekette" and the like, joined by "\r";
    // empty when the currency is not used.
    QString lines() const;
};

// Exact symbol (case-sensitive); an empty symbol is used nowhere.
CurrencyUse currencyUse(const QString& symbol);

// Currencies asking for a daily rate (GUNLUKKURGIRISUYARISI) that have no rate row dated `date`.
struct DailyRateCurrency {
    double key = 0; // AUTO_DVZ_BRMNO
    QString symbol;
    QString name;
};
QList<DailyRateCurrency> currenciesWithoutRateOn(const QDate& date);

} // namespace accounts
