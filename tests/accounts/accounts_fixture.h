#pragma once

// A company with its own currency "TL", the currencies USD and EUR, and helpers to add accounts,
// rates and movements through the views with their rules, as the program's writers do.

#include <QDate>
#include <QTime>

#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"
#include "db/query.h"
#include "db/table.h"

namespace kvtest {

// A field of a view by its name.
inline db::Field& fld(db::Table& t, const char* name)
{
    return t.fieldByName(QString::fromLatin1(name));
}

class AccountsFixture {
public:
    AccountsFixture();

    core::TData& data() { return program.data(); }
    db::Table& cari() { return data().cari(); }
    db::Table& c_hrkt() { return data().c_hrkt(); }
    db::Table& bakiye() { return data().bakiye(); }

    // Adds an account card (the own-currency balance row comes with it); leaves cari on it.
    double addAccount(const QString& title, const QString& usualCurrency = {});
    void addCurrency(const QString& symbol, const QString& name);
    void addRate(const QString& symbol, const QDate& date, const QTime& time, double buying, double selling);

    struct Movement {
        double amount = 0; // own amount (inOwn) or foreign amount
        bool debit = true;
        QString symbol = {};          // DOVIZ_SIMGE; empty: own currency
        bool inOwn = true;            // ISLEM
        bool countsInForeign = false; // HESAP
        double buying = 0, selling = 0;
    };
    // Appends a movement to the current account through c_hrkt (program write, no questions).
    double addMovement(const Movement& m);

    // The balance row of an account and symbol read back from the table (one row expected).
    struct Row {
        int rows = 0;
        double hareketBorc = 0, hareketAlacak = 0, toplamBakiye = 0;
        QString toplamTur;
    };
    Row balanceRow(double carino, const QString& symbol);
    double currencyUseCount(const QString& symbol);
    // The account finder's stored search field (C_BUL_DEFAULTINDEXI of dty_ayar).
    void setFinderCriterion(int position);

    ProgramFolderFixture program;
    ScriptedMessagesScope boxes;
};

} // namespace kvtest
