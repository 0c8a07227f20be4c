/*
 * Sets up a small company for the account tests by writing through the program's own tables, so
 * that their rules run as they do for real entries. Records hang on the current row of another
 * table: a movement goes to the account cari stands on, and a rate to the currency just located.
 * Callers therefore add or locate the account first and the movement after it. Results are read
 * back with separate queries, which do not depend on the position of those views.
 */
#include "accounts_fixture.h"

#include <gtest/gtest.h>

#include "accounts/account_flags.h"
#include "accounts/store.h"
#include "platform/app_state.h"

namespace kvtest {

AccountsFixture::AccountsFixture()
{
    // The settings table holds one row to reuse; it is appended only if missing. The own symbol is
    // set here, before an account can be added, because a new account gets its balance row in that
    // currency.
    db::Table& settings = data().i_ayar();
    if (settings.isEmpty())
        settings.append();
    else
        settings.edit();
    settings.fieldByName(QStringLiteral("KPBSIMGE")).setAsString(QStringLiteral("TL"));
    settings.post();
    addCurrency(QStringLiteral("USD"), QStringLiteral("Amerikan Doları"));
    addCurrency(QStringLiteral("EUR"), QStringLiteral("Avro"));
}

double AccountsFixture::addAccount(const QString& title, const QString& usualCurrency)
{
    cari().append();
    cari().fieldByName(QStringLiteral("TICARIUNVANI")).setAsString(title);
    cari().fieldByName(QStringLiteral("KAYITTARIHI")).setAsDate(QDate(2026, 1, 2));
    if (!usualCurrency.isEmpty())
        cari().fieldByName(QStringLiteral("COK_KULLANDIGI_DVZ_BIRIMI")).setAsString(usualCurrency);
    cari().post();
    // The number is read after the post, while cari still stands on the new row. Movements added
    // next therefore belong to this account.
    return cari().fieldByName(QStringLiteral("AUTO_CARINO")).asFloat();
}

// Adds the currency without a rate. Until addRate is called, a foreign movement that brings no
// rate of its own has nothing to convert with.
void AccountsFixture::addCurrency(const QString& symbol, const QString& name)
{
    db::Table& c = data().dvz_brm();
    c.append();
    c.fieldByName(QStringLiteral("SIMGESI")).setAsString(symbol);
    c.fieldByName(QStringLiteral("ADI")).setAsString(name);
    c.post();
}

void AccountsFixture::addRate(const QString& symbol, const QDate& date, const QTime& time, double buying,
                              double selling)
{
    db::Table& c = data().dvz_brm();
    // The rate row below is given no symbol, so the currency it belongs to comes from this
    // position. A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(c.locate(QStringLiteral("SIMGESI"), {symbol}));
    db::Table& r = data().dvz_dty();
    r.append();
    r.fieldByName(QStringLiteral("TARIH")).setAsDate(date);
    r.fieldByName(QStringLiteral("SAAT")).setAsTime(time);
    r.fieldByName(QStringLiteral("ALISKURU")).setAsFloat(buying);
    r.fieldByName(QStringLiteral("SATISKURU")).setAsFloat(selling);
    r.post();
}

double AccountsFixture::addMovement(const Movement& m)
{
    db::Table& t = c_hrkt();
    // The permit covers inserts and ends with this method, so a test that edits or deletes
    // movements needs its own.
    db::WritePermit mayAdd(t, db::Write::Insert);
    t.append();
    t.fieldByName(QStringLiteral("TUTAR_TUR")).setAsBoolean(m.debit);
    t.fieldByName(QStringLiteral("ISLEM")).setAsBoolean(m.inOwn);
    t.fieldByName(QStringLiteral("HESAP")).setAsBoolean(m.countsInForeign);
    t.fieldByName(QStringLiteral("DOVIZ_SIMGE")).setAsString(m.symbol);
    // With both rates 0 the fields are not touched at all, which leaves them to the table's rules
    // instead of storing an explicit 0.
    if (m.buying != 0 || m.selling != 0) {
        t.fieldByName(QStringLiteral("DVZ_ALIS")).setAsFloat(m.buying);
        t.fieldByName(QStringLiteral("DVZ_SATIS")).setAsFloat(m.selling);
    }
    // Only the amount the caller knows is written: for 10 USD with inOwn false it is DOVIZ_TUTAR,
    // and the own amount is left to the rules.
    t.fieldByName(m.inOwn ? QStringLiteral("KPB_TUTAR") : QStringLiteral("DOVIZ_TUTAR")).setAsFloat(m.amount);
    t.post();
    return t.fieldByName(QStringLiteral("AUTO_CHAREKETNO")).asFloat();
}

AccountsFixture::Row AccountsFixture::balanceRow(double carino, const QString& symbol)
{
    Row row;
    db::Query q(program.companyDatabase(),
                QStringLiteral("SELECT HAREKET_BORC, HAREKET_ALACAK, TOPLAM_BAKIYE, TOPLAM_BAKIYETUR FROM bakiye "
                               "WHERE CARINO = ? AND PARASIMGE = ?"));
    q.addBindValue(carino);
    q.addBindValue(symbol);
    q.open();
    // The count is handed back so a test can tell a missing row from a zero one and can notice
    // duplicates. With no row the sums stay 0 and the word empty; with several, the values are
    // those of whichever row comes first, as the query sets no order.
    row.rows = q.recordCount();
    if (row.rows > 0) {
        q.first();
        row.hareketBorc = q.field(0).asFloat();
        row.hareketAlacak = q.field(1).asFloat();
        row.toplamBakiye = q.field(2).asFloat();
        row.toplamTur = q.field(3).asString();
    }
    return row;
}

// Returns the count stored on the currency's row; it does not count the movements, so a test sees
// whether the rules kept it up to date.
double AccountsFixture::currencyUseCount(const QString& symbol)
{
    return accounts::scalar(QStringLiteral("SELECT KULLANILDIGI_CH_SAYISI FROM dvz_brm WHERE SIMGESI = ?"), {symbol})
        .toDouble();
}

void AccountsFixture::setFinderCriterion(int position)
{
    db::Table& s = data().dty_ayar();
    if (s.isEmpty())
        s.append();
    else
        s.edit();
    s.fieldByName("C_BUL_DEFAULTINDEXI").setAsInteger(position);
    s.post();
}

} // namespace kvtest
