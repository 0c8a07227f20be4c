#pragma once

// Accounts with dated movements in two currencies for the account reports' tests.

#include <QDate>
#include <QSettings>
#include <QTemporaryDir>
#include <QTime>
#include <tuple>
#include <vector>

#include "accounts/account_flags.h"
#include "accounts_fixture.h"

namespace kvtest {

class AccountReportsFixture : public AccountsFixture {
public:
    AccountReportsFixture() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path()); }

    struct Dated {
        QDate date;
        QTime time;
        double amount = 0;
        bool debit = true;
        QString symbol = {}; // empty: own currency
        double buying = 0;   // rate of a foreign movement (0: no own-currency amount)
        QString kind = QStringLiteral("Nakit");
    };
    // A movement of the current account (Data.cari) on a date and time.
    double addDated(const Dated& m)
    {
        db::Table& t = c_hrkt();
        db::WritePermit mayAdd(t, db::Write::Insert);
        t.append();
        t.fieldByName(QStringLiteral("ISL_TRH")).setAsDate(m.date);
        t.fieldByName(QStringLiteral("ISL_SAAT")).setAsTime(m.time);
        t.fieldByName(QStringLiteral("ISL_TUR")).setAsString(m.kind);
        t.fieldByName(QStringLiteral("TUTAR_TUR")).setAsBoolean(m.debit);
        const bool foreign = !m.symbol.isEmpty();
        t.fieldByName(QStringLiteral("ISLEM")).setAsBoolean(!foreign);
        t.fieldByName(QStringLiteral("HESAP")).setAsBoolean(foreign);
        t.fieldByName(QStringLiteral("DOVIZ_SIMGE")).setAsString(m.symbol);
        if (foreign) {
            t.fieldByName(QStringLiteral("DVZ_ALIS")).setAsFloat(m.buying);
            t.fieldByName(QStringLiteral("DVZ_SATIS")).setAsFloat(m.buying);
        }
        t.fieldByName(foreign ? QStringLiteral("DOVIZ_TUTAR") : QStringLiteral("KPB_TUTAR")).setAsFloat(m.amount);
        t.post();
        return t.fieldByName(QStringLiteral("AUTO_CHAREKETNO")).asFloat();
    }

    // The balance subtotal rows of a report table (ch_tmp, devir_ch_tmp ...): currency, debit,
    // credit, balance and its word.
    using BalanceRow = std::tuple<QString, double, double, double, QString>;
    static std::vector<BalanceRow> balanceRows(db::Table& t)
    {
        std::vector<BalanceRow> rows;
        for (t.first(); !t.eof(); t.next())
            rows.emplace_back(t.fieldByName(QStringLiteral("HESAP")).asString(),
                              t.fieldByName(QStringLiteral("TOPLAMBORC")).asFloat(),
                              t.fieldByName(QStringLiteral("TOPLAMALACAK")).asFloat(),
                              t.fieldByName(QStringLiteral("TOPLAMBAKIYE")).asFloat(),
                              t.fieldByName(QStringLiteral("BAKIYETUR")).asString());
        return rows;
    }

    QTemporaryDir layouts;
};

} // namespace kvtest
